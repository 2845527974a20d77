/*
 * Drives a ToggleSlider with simulated pointer input and direct calls, then reads back its state,
 * handle position, colours and notifications. ToggleScene builds the slider in code and gathers
 * every value it hears from OnValueChanged in changes, which the tests that count them clear
 * before the act they measure. Pointer events are pushed inside Frame, and Settle lets a slide end
 * before resting positions are compared. Handle x is measured from the track's centre, so -100 is
 * off and 100 is on.
 */
#include "ui/settings/ToggleSlider.h"

#include "engine/ui/UITestSupport.h"

#include <gtest/gtest.h>

using namespace Cobaltine;
using Engine::GameObject;
using UITest::UIScene;

namespace {
// A 200 x 60 track centred on the 1000 x 2000 test screen (x 400..600 on screen), its 60 x 60
// handle, and two labels; off colour black, on colour white.
struct ToggleScene : UIScene {
    ToggleSlider* toggle = nullptr;
    Engine::Graphic* knob = nullptr;
    Engine::Graphic* onLabel = nullptr;
    Engine::Graphic* offLabel = nullptr;
    std::vector<bool> changes;

    explicit ToggleScene(bool follows, float animSeconds = 0.2f, bool defaultOn = true) {
        GameObject& track = Panel(Root(), "track", {200, 60});
        GameObject& handle = Panel(track, "handle", {60, 60});
        knob = handle.GetComponent<Engine::Graphic>();
        onLabel = &Box(track, "on", {50, 20}).AddComponent<Engine::Graphic>();
        offLabel = &Box(track, "off", {50, 20}).AddComponent<Engine::Graphic>();
        // With raycasts off, the labels cannot take a tap that is meant for the track beneath
        // them.
        onLabel->SetRaycastTarget(false);
        offLabel->SetRaycastTarget(false);
        toggle = &track.AddConfigured<ToggleSlider>([&](ToggleSlider& t) {
            t.defaultIsOn = defaultOn;
            t.handle = &Rt(handle);
            t.handleSlideArea = &Rt(track);
            t.handleAnimSpeed = animSeconds;
            t.handleFollowsMouse = follows;
            t.handleColorGraphic = knob;
            t.handleOnColor = RgbaColor::White();
            t.handleOffColor = RgbaColor(0, 0, 0, 1);
            t.onText = onLabel;
            t.offText = offLabel;
        });
        // Attached before the first frame, so start-up notifications land in changes too. The
        // lambda holds this, so a scene must stay where it was built.
        toggle->OnValueChanged().Add([this](bool on) { changes.push_back(on); });
        Frame();
    }
    float HandleX() const { return toggle->handle->AnchoredPosition().x; }
    // The 30 frames together have to outlast the slide, 0.2 s by default, or the exact position
    // checks after it would read a handle still on its way.
    void Settle() {
        for (int i = 0; i < 30; ++i)
            Frame();
    }
};
} // namespace

TEST(ToggleSlider, StartsInItsDefaultStateWithItsLook) {
    for (bool on : {true, false}) {
        ToggleScene s(false, 0.2f, on);
        EXPECT_EQ(s.toggle->IsOn(), on);
        EXPECT_FLOAT_EQ(s.HandleX(), on ? 100 : -100);
        // Off is black and on is white, so the red channel alone tells how far the colour has
        // moved between them.
        EXPECT_FLOAT_EQ(s.knob->Color().r, on ? 1 : 0);
        EXPECT_FLOAT_EQ(s.onLabel->Color().a, on ? 1 : 0);
        EXPECT_FLOAT_EQ(s.offLabel->Color().a, on ? 0 : 1);
    }
}

TEST(ToggleSlider, ATapSwitchesByTheSideThatWasTappedNotByFlipping) {
    struct Case {
        bool startOn;
        float tapX; // screen x; the track spans 400..600
        bool endOn;
        size_t callbacks;
    };
    const Case cases[] = {
        {true, 450, false, 1}, // left half: off
        {true, 560, true, 0},  // right half while on: nothing
        {false, 560, true, 1},  {false, 420, false, 0},
        {false, 500, false, 0}, // the centre counts as the left half
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tapX);
        ToggleScene s(false, 0.2f, c.startOn);
        // Drops anything recorded during set-up, so the count covers the tap alone.
        s.changes.clear();
        s.Tap({c.tapX, 1000});
        s.Settle();
        EXPECT_EQ(s.toggle->IsOn(), c.endOn);
        EXPECT_EQ(s.changes.size(), c.callbacks);
        EXPECT_FLOAT_EQ(s.HandleX(), c.endOn ? 100 : -100);
        EXPECT_FLOAT_EQ(s.onLabel->Color().a, c.endOn ? 1 : 0);
    }
}

TEST(ToggleSlider, TheHandleFollowsADragAndTheReleaseDecides) {
    ToggleScene s(true);
    s.changes.clear();
    // Press on the handle (x 560), drag to the far left and beyond: the handle follows, clamped.
    s.Frame([] { Engine::Input::PushPointerDown(0, {560, 1000}); });
    s.Frame([] { Engine::Input::PushPointerMove(0, {520, 1000}); });
    s.Frame([] { Engine::Input::PushPointerMove(0, {470, 1000}); });
    // The handle goes to the pointer itself and keeps no grab offset: 470 less the track centre at
    // 500 gives -30.
    EXPECT_NEAR(s.HandleX(), -30, 0.01f);
    EXPECT_TRUE(s.toggle->IsHandleMoving());
    s.Frame();                                    // the look follows the handle in the slider's next update
    EXPECT_NEAR(s.knob->Color().r, 0.35f, 0.01f); // t = (-30 + 100) / 200
    EXPECT_TRUE(s.changes.empty());
    s.Frame([] { Engine::Input::PushPointerMove(0, {300, 1000}); });
    // Pointer x 300 would give -200; the handle stops at the end of its range.
    EXPECT_FLOAT_EQ(s.HandleX(), -100);
    s.Frame([] { Engine::Input::PushPointerUp(0, {300, 1000}); });
    // The value is announced once, in the frame of the release and before any settling.
    EXPECT_EQ(s.changes, std::vector<bool>{false});
    s.Settle();
    EXPECT_FALSE(s.toggle->IsOn());
    EXPECT_FLOAT_EQ(s.HandleX(), -100);
}

TEST(ToggleSlider, ReleasingOnTheSideOfTheCurrentStateChangesNothing) {
    ToggleScene s(true);
    s.changes.clear();
    s.Frame([] { Engine::Input::PushPointerDown(0, {560, 1000}); });
    s.Frame([] { Engine::Input::PushPointerMove(0, {540, 1000}); });
    s.Frame([] { Engine::Input::PushPointerMove(0, {530, 1000}); });
    s.Frame([] { Engine::Input::PushPointerUp(0, {530, 1000}); });
    s.Settle();
    EXPECT_TRUE(s.toggle->IsOn());
    EXPECT_TRUE(s.changes.empty());
    // Screen x 530 is 30 right of the centre, which is the on side, so the state holds and no
    // slide to 100 begins.
    EXPECT_NEAR(s.HandleX(), 30, 0.01f); // stays where it was let go
}

TEST(ToggleSlider, SlidesOverItsAnimationTimeOrJumpsWithoutOne) {
    ToggleScene animated(false, 0.2f);
    animated.toggle->SetToggle(false, true);
    // The slide counts as running straight after the call, before a frame has moved the handle.
    EXPECT_TRUE(animated.toggle->IsHandleAnimating());
    animated.Frame();
    // One frame must be shorter than the 0.2 s slide for the handle to be caught between its ends.
    EXPECT_GT(animated.HandleX(), -100);
    EXPECT_LT(animated.HandleX(), 100);
    animated.Settle();
    EXPECT_FALSE(animated.toggle->IsHandleAnimating());
    EXPECT_FLOAT_EQ(animated.HandleX(), -100);
    EXPECT_FLOAT_EQ(animated.offLabel->Color().a, 1);

    ToggleScene instant(false, 0);
    instant.toggle->SetToggle(false, true);
    EXPECT_FLOAT_EQ(instant.HandleX(), -100);
    EXPECT_FALSE(instant.toggle->IsHandleAnimating());
}

TEST(ToggleSlider, SetToggleTellsItsStateEvenWhenUnchanged) {
    ToggleScene s(false);
    s.changes.clear();
    // The slider is already on, yet this call adds a true to changes, unlike a tap on the current
    // side, which stays silent. Toggle then adds the false.
    s.toggle->SetToggle(true, false);
    s.toggle->Toggle();
    EXPECT_EQ(s.changes, (std::vector<bool>{true, false}));
}
