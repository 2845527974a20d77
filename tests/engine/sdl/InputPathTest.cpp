/*
 * Drives the app with simulated taps, drags, pinches, wheel turns and keys, given in image
 * coordinates with rows counted from the top, and checks what arrives in y-up screen space. A
 * component in the scene takes the pointer events on every update and keeps them, so a test can
 * examine a whole gesture after it has ended. The button test removes that component first, since
 * it would take the events the event system needs.
 */
#include "SdlTestSupport.h"

#include "engine/Component.h"
#include "engine/gfx/UIImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"

#include <vector>

using namespace Engine;
using Cobaltine::RgbaColor;
using Cobaltine::Vec2;

namespace {
// Records what reaches the Input queue each frame (it takes the pointer events itself).
struct Recorder : Component {
    std::vector<PointerEvent> events;
    int escapes = 0;
    int maxTouches = 0;
    void OnUpdate() override {
        for (auto& e : Input::TakePointerEvents())
            events.push_back(e);
        if (Input::GetKeyDown(KeyCode::Escape))
            ++escapes;
        // The peak is kept because the count is back at 0 once a gesture is over.
        maxTouches = std::max(maxTouches, Input::TouchCount());
    }
    // Copies the matching events in the order they arrived; the result is empty if there were
    // none, so tests assert the size before indexing.
    std::vector<PointerEvent> OfType(PointerEventType t) const {
        std::vector<PointerEvent> out;
        for (auto& e : events)
            if (e.type == t)
                out.push_back(e);
        return out;
    }
};
} // namespace

struct InputPath : TestSupport::PixelScene {
    // Dangles once the recorder's object is destroyed, as the button test does, so it must not be
    // used after that.
    Recorder* rec = nullptr;
    void SetUp() override {
        PixelScene::SetUp();
        rec = &app.GetScene().CreateObject("recorder").AddComponent<Recorder>();
    }
};

TEST_F(InputPath, TapArrivesAtThePixelCentreInYUpScreenSpace) {
    ASSERT_TRUE(app.Tap(10, 20));
    auto downs = rec->OfType(PointerEventType::Down);
    auto ups = rec->OfType(PointerEventType::Up);
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(downs[0].pointerId, Input::MousePointerId);
    // Column 10 has its centre at 10.5; row 20 has its centre 20.5 below the top edge, which is H
    // - 20.5 from the bottom.
    EXPECT_EQ(downs[0].position, Vec2(10.5f, H - 20.5f));
    EXPECT_EQ(ups[0].position, Vec2(10.5f, H - 20.5f));
}

TEST_F(InputPath, DragMovesEveryFrameFromStartToEnd) {
    ASSERT_TRUE(app.Drag(10, 10, 110, 10, 0.5));
    auto moves = rec->OfType(PointerEventType::Move);
    ASSERT_GE(moves.size(), 25u); // about 30 frames at 60 per second
    for (size_t i = 1; i < moves.size(); ++i)
        EXPECT_GE(moves[i].position.x, moves[i - 1].position.x);
    // at(0) throws if no release arrived, which fails the test instead of reading past an empty
    // vector.
    EXPECT_EQ(rec->OfType(PointerEventType::Up).at(0).position, Vec2(110.5f, H - 10.5f));
}

TEST_F(InputPath, PinchUsesTwoTouchPointersThatSpreadApart) {
    ASSERT_TRUE(app.Pinch(80, 60, 20, 100, 0.25));
    EXPECT_EQ(rec->maxTouches, 2);
    auto downs = rec->OfType(PointerEventType::Down);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].pointerId, 1);
    EXPECT_EQ(downs[1].pointerId, 2);
    auto ups = rec->OfType(PointerEventType::Up);
    ASSERT_EQ(ups.size(), 2u);
    // The releases are as far apart as the end distance of 100, not the starting 20.
    EXPECT_NEAR(ups[1].position.x - ups[0].position.x, 100, 1.5);
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputPath, WheelAndEscapeReachTheQueue) {
    ASSERT_TRUE(app.Wheel(40, 30, 2));
    auto wheels = rec->OfType(PointerEventType::Wheel);
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(wheels[0].wheel, Vec2(0, 2));
    EXPECT_EQ(wheels[0].position, Vec2(40.5f, H - 30.5f));
    ASSERT_TRUE(app.Key(KeyCode::Escape));
    EXPECT_EQ(rec->escapes, 1);
}

TEST_F(InputPath, TapOnAButtonClicksItAndAPressShowsThePressedLook) {
    rec->Object().Destroy(); // let the event system have the pointer events
    app.GetScene().CreateObject("events").AddComponent<EventSystem>();
    GameObject& o = Place("button", 40, 40, 60, 30);
    auto& img = o.AddComponent<UIImage>();
    img.SetColor(RgbaColor::White());
    auto& button = o.AddComponent<Button>();
    button.SetPressedTint(RgbaColor(0.5f, 0.5f, 0.5f, 1));
    int clicks = 0;
    button.OnClick().Add([&] { ++clicks; });
    ASSERT_TRUE(app.Step());
    // Image coordinates: the button covers rows H-70 .. H-41.
    ASSERT_TRUE(app.Press(70, H - 55));
    ASSERT_TRUE(app.Step());
    // White times the 0.5 tint is 127.5 per channel, which shows as 128.
    EXPECT_EQ(At(app.Capture(), 70, 55), (Rgba8{128, 128, 128, 255}));
    ASSERT_TRUE(app.Release(70, H - 55));
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(app.Tap(10, 10)); // outside
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputPath, QuitStopsTheGestureEarly) {
    app.GetApp().RequestQuit();
    // The gesture returns false when the app stops before it is finished, which is why the other
    // tests assert its result.
    EXPECT_FALSE(app.Drag(0, 0, 50, 50, 1.0));
}
