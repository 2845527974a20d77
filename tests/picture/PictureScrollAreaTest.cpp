/*
 * Drives a scroll area through taps, pans, long presses, pinches, wheel steps and animated zooms,
 * and checks its state, zoom, content offset and events. Most tests call the area's handlers
 * directly with screen points and step the scene only where time matters; callbacks added in SetUp
 * record what the area reports. A press starts as Click and becomes Move when a drag begins, Drag
 * when it is held long enough, or Pinch when a second finger lands. The last test sends the same
 * kind of input through Input and the EventSystem instead.
 */
#include "picture/PictureScrollArea.h"

#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Display.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"

#include <gtest/gtest.h>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;
using Engine::RectTransform;
using State = PictureScrollArea::State;

namespace {

// A 400 x 400 viewport centred on a 1000 x 1000 screen (so its centre is screen (500, 500)), with a
// content of the same size: at zoom 1 the content exactly covers the viewport.
struct ScrollFixture : ::testing::Test {
    Engine::Scene scene;
    // Each step lasts 0.1 s: ten steps make up the 1 s long press and five the 0.5 s zoom
    // animation.
    Engine::FixedClock clock{0.1};
    PictureScrollArea* area = nullptr;
    RectTransform* content = nullptr;
    std::vector<Vec2> clicks, zooms, dragged;
    int dragStarts = 0, dragEnds = 0, moves = 0;

    void SetUp() override {
        Engine::Input::Reset();
        Engine::Display::SetSize(1000, 1000);
        auto& canvas = Engine::UIObject::CreateCanvas(scene, "canvas");
        canvas.SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize);
        canvas.SetScaleFactorSetting(1);
        auto& viewport = Engine::UIObject::Create("viewport", canvas.Object());
        Engine::UIObject::RectOf(viewport).SetSizeDelta({400, 400});
        auto& contentObject = Engine::UIObject::Create("content", viewport);
        content = &Engine::UIObject::RectOf(contentObject);
        content->SetSizeDelta({400, 400});
        area = &viewport.AddComponent<PictureScrollArea>();
        area->SetContent(content);
        area->SetMaxZoom(3);
        area->OnClick.Add([this](Vec2 p) { clicks.push_back(p); });
        area->OnZoom.Add([this](Vec2 z) { zooms.push_back(z); });
        area->OnDragStart.Add([this](Vec2) { ++dragStarts; });
        area->OnDragged.Add([this](Vec2 p) { dragged.push_back(p); });
        area->OnDragEnd.Add([this] { ++dragEnds; });
        area->OnMove.Add([this](Vec2) { ++moves; });
        scene.Step(clock);
    }
    // The display size is static state, so it is put back for the tests that run afterwards.
    void TearDown() override { Engine::Display::Reset(); }
    // The pan of the content. With the canvas scale factor at 1, a unit is one screen pixel, so
    // the tests compare it directly with pointer distances.
    Vec2 Offset() const { return content->AnchoredPosition(); }
};

} // namespace

TEST_F(ScrollFixture, TapWithoutMovementIsOneClickAtTheReleasePosition) {
    area->HandlePointerDown(0, {500, 500});
    EXPECT_EQ(area->CurrentState(), State::Click);
    area->HandleDrag(0, {503, 502}); // below the drag threshold: position only
    area->HandlePointerUp(0, {503, 502});
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], (Vec2{503, 502}));
    EXPECT_EQ(area->CurrentState(), State::None);
}

TEST_F(ScrollFixture, PanNeverClicksAndIsHeldInsideTheViewportAtMinimumZoom) {
    area->HandlePointerDown(0, {500, 500});
    // The begin-drag call is what turns the press into a pan; HandleDrag alone leaves it a click,
    // as the tap test shows.
    area->HandleBeginDrag(0, {520, 500});
    EXPECT_EQ(area->CurrentState(), State::Move);
    area->HandleDrag(0, {560, 530});
    // The slack on each side is half of content minus viewport, here (400 - 400) / 2 = 0, so no
    // offset survives.
    EXPECT_EQ(Offset(), (Vec2{0, 0})) << "every move step is pulled back at zoom 1";
    area->HandlePointerUp(0, {560, 530});
    EXPECT_TRUE(clicks.empty());
    // The begin, the drag and the release together raise OnMove once, even though the offset ends
    // where it started.
    EXPECT_EQ(moves, 1);
}

TEST_F(ScrollFixture, PanMovesZoomedContentUntilItsEdgeMeetsTheViewport) {
    area->SetCurrentZoom(2); // content 800 x 800: 200 of slack on each side
    area->HandlePointerDown(0, {500, 500});
    area->HandleBeginDrag(0, {510, 500});
    area->HandleDrag(0, {550, 470});
    // The offset covers the whole way from the press: 550 - 500 = 50 and 470 - 500 = -30. The 10
    // pixels that began the drag are not lost.
    EXPECT_NEAR(Offset().x, 50, 1e-3);
    EXPECT_NEAR(Offset().y, -30, 1e-3);
    area->HandleDrag(0, {900, 500}); // far past the left edge's limit
    // The pointer is 400 from the press, but the slack is (800 - 400) / 2 = 200.
    EXPECT_NEAR(Offset().x, 200, 1e-3);
    area->HandleDrag(0, {850, 500}); // re-based at the limit: moving back moves at once
    // 200 + (850 - 900) = 150. Measured from the press it would still be 350, held at 200, and the
    // content would seem stuck until the pointer came back.
    EXPECT_NEAR(Offset().x, 150, 1e-3);
}

TEST_F(ScrollFixture, LongPressBecomesADragThatNeitherPansNorClicks) {
    area->HandlePointerDown(0, {500, 500});
    // The press goes into Input too, because the first touch has to be known there for the frames
    // in which no drag event arrives.
    Engine::Input::PushPointerDown(0, {500, 500});
    scene.StepFrames(clock, 9);
    EXPECT_EQ(dragStarts, 0);
    scene.Step(clock); // 1 s held still
    EXPECT_EQ(dragStarts, 1);
    EXPECT_EQ(area->CurrentState(), State::Drag);
    scene.Step(clock);
    EXPECT_FALSE(dragged.empty()) << "until a drag arrives the first touch is reported each frame";
    area->HandleDrag(0, {600, 500});
    EXPECT_EQ(dragged.back(), (Vec2{600, 500}));
    EXPECT_EQ(Offset(), (Vec2{0, 0}));
    area->HandlePointerUp(0, {600, 500});
    EXPECT_EQ(dragEnds, 1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ScrollFixture, WithoutDelayAHeldPressNeverBecomesADrag) {
    // A delay of 0 switches the long press off rather than making it immediate: 50 steps, or 5 s,
    // leave the press a click.
    area->SetDelayTillDrag(0);
    area->HandlePointerDown(0, {500, 500});
    scene.StepFrames(clock, 50);
    EXPECT_EQ(area->CurrentState(), State::Click);
    area->HandlePointerUp(0, {500, 500});
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ScrollFixture, SpreadingTwoFingersBy100PixelsRaisesTheZoomByOne) {
    area->HandlePointerDown(0, {450, 500});
    area->HandlePointerDown(1, {550, 500});
    EXPECT_EQ(area->CurrentState(), State::Pinch);
    area->HandleBeginDrag(1, {560, 500});
    area->HandleDrag(1, {650, 500});
    // The fingers start 100 pixels apart and end 200 apart, so the zoom is 1 + (200 - 100) / 100 =
    // 2.
    EXPECT_NEAR(area->CurrentZoom(), 2.0f, 1e-4);
    ASSERT_FALSE(zooms.empty());
    EXPECT_NEAR(zooms.back().x, 2.0f, 1e-4);
    area->HandleDrag(1, {950, 500}); // +3 more, held at maxZoom
    // A distance of 500 would give 1 + 400 / 100 = 5.
    EXPECT_NEAR(area->CurrentZoom(), 3.0f, 1e-4);
}

TEST_F(ScrollFixture, LiftingOneFingerOfAPinchContinuesAsAPanWithoutAClick) {
    // Zoom 2 leaves room to pan; at zoom 1 the offset would be held at 0 and the check below could
    // not see the movement.
    area->SetCurrentZoom(2);
    area->HandlePointerDown(0, {450, 500});
    area->HandlePointerDown(1, {550, 500});
    area->HandlePointerUp(0, {450, 500});
    EXPECT_EQ(area->CurrentState(), State::Move);
    const Vec2 before = Offset();
    // The remaining finger stood at 550, so it moves 580 - 550 = 30. Measured from the lifted
    // finger at 450 the content would jump by 130.
    area->HandleDrag(1, {580, 500});
    EXPECT_NEAR(Offset().x - before.x, 30, 1e-3) << "re-based on the remaining finger: no jump";
    area->HandlePointerUp(1, {580, 500});
    EXPECT_EQ(area->CurrentState(), State::None);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ScrollFixture, ZoomToIgnoresInputForHalfASecondAndReportsEveryFrame) {
    area->ZoomTo(0, 0, 2);
    // Dropped so that the count below covers only the reports of the four frames.
    zooms.clear();
    for (int frame = 0; frame < 4; ++frame) {
        area->HandlePointerDown(0, {500, 500});
        area->HandlePointerUp(0, {500, 500});
        scene.Step(clock);
    }
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(zooms.size(), 4u);
    scene.Step(clock); // 0.5 s: the animation ends on this frame
    EXPECT_FALSE(area->IsAnimating());
    EXPECT_NEAR(area->CurrentZoom(), 2.0f, 1e-5);
    // The same tap that was ignored during the animation counts again once it has ended.
    area->HandlePointerDown(0, {500, 500});
    area->HandlePointerUp(0, {500, 500});
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ScrollFixture, ZoomAnimationEasesOutAndCompletesWithTouchDisabled) {
    area->ZoomTo(0, 0, 3);
    // Touch is disabled after the animation has started: the zoom is advanced by the scene's
    // frames, not by input, so it still has to finish.
    area->SetDisableTouch(true);
    scene.Step(clock); // t = 0.2: e = 1 - 0.8^3 = 0.488
    // That is 1 + 2 * 0.488 = 1.976 after a fifth of the time, where a linear zoom would be at
    // 1.4.
    EXPECT_NEAR(area->CurrentZoom(), 1 + 2 * 0.488f, 1e-4);
    // Four more steps bring the total to 0.5 s, the end of the animation.
    scene.StepFrames(clock, 4);
    EXPECT_NEAR(area->CurrentZoom(), 3.0f, 1e-5);
    EXPECT_FALSE(area->IsAnimating());
}

TEST_F(ScrollFixture, PowerUpModeClicksAtThePressAndIgnoresItsRelease) {
    area->SetPowerUpMode(true);
    area->HandlePointerDown(0, {480, 470});
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], (Vec2{480, 470}));
    // The mode lasts for one press and is cleared by it, yet the release of that press must not
    // count as a second click.
    EXPECT_FALSE(area->PowerUpMode());
    area->HandlePointerUp(0, {480, 470});
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(area->CurrentState(), State::None);
}

TEST_F(ScrollFixture, WheelZoomsAroundThePointerWithinTheLimits) {
    // Zooming in at the viewport's centre keeps the centre where it is.
    area->HandleScroll({500, 500}, 1);
    EXPECT_NEAR(area->CurrentZoom(), PictureScrollArea::WheelZoomStep, 1e-4);
    EXPECT_NEAR(Offset().x, 0, 1e-3);
    // Zooming at a point right of centre keeps that content point under the pointer.
    Vec2 before;
    // The offset is 0 here, so the content's local x under the pointer is 100 / zoom. If the zoom
    // were anchored at the centre, this value would shrink as the zoom grows.
    content->ScreenToLocal({600, 500}, nullptr, before);
    area->HandleScroll({600, 500}, 2);
    Vec2 after;
    content->ScreenToLocal({600, 500}, nullptr, after);
    EXPECT_NEAR(before.x, after.x, 1e-2);
    area->HandleScroll({500, 500}, 40);
    EXPECT_NEAR(area->CurrentZoom(), 3.0f, 1e-5);
    // Amounts far past the range end on the limits. Back at zoom 1 there is no slack, so the
    // offset gathered by zooming off centre returns to 0.
    area->HandleScroll({500, 500}, -80);
    EXPECT_NEAR(area->CurrentZoom(), 1.0f, 1e-5);
    EXPECT_EQ(Offset(), (Vec2{0, 0}));
}

TEST(PictureScrollAreaEvents, InputReachesTheSurfaceThroughTheEventSystem) {
    Engine::Input::Reset();
    Engine::Display::SetSize(1000, 1000);
    Engine::Scene scene;
    Engine::FixedClock clock(0.1);
    scene.CreateObject("events").AddComponent<Engine::EventSystem>();
    auto& canvas = Engine::UIObject::CreateCanvas(scene, "canvas");
    canvas.SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize);
    auto& viewport = Engine::UIObject::Create("viewport", canvas.Object());
    Engine::UIObject::RectOf(viewport).SetSizeDelta({400, 400});
    // The pointer has to find the viewport through the event system here, so it gets a Graphic,
    // kept invisible by a clear colour.
    viewport.AddComponent<Engine::Graphic>().SetColor(RgbaColor::Clear());
    auto& content = Engine::UIObject::Create("content", viewport);
    Engine::UIObject::RectOf(content).SetSizeDelta({400, 400});
    auto& area = viewport.AddComponent<PictureScrollArea>();
    area.SetContent(&Engine::UIObject::RectOf(content));
    area.SetMaxZoom(3);
    std::vector<Vec2> clicks;
    area.OnClick.Add([&](Vec2 p) { clicks.push_back(p); });
    scene.Step(clock);

    // One frame of input: BeginFrame opens it, push adds the events, and Step lets the scene
    // handle them. The press and the release of a tap go through separate frames.
    auto frame = [&](auto push) {
        Engine::Input::BeginFrame();
        push();
        scene.Step(clock);
    };
    frame([] { Engine::Input::PushPointerDown(0, {510, 490}); });
    frame([] { Engine::Input::PushPointerUp(0, {510, 490}); });
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], (Vec2{510, 490}));

    frame([] { Engine::Input::PushWheel({500, 500}, {0, 2}); });
    // The wheel amount acts as an exponent: 2 notches multiply the zoom by the step twice.
    EXPECT_NEAR(area.CurrentZoom(), PictureScrollArea::WheelZoomStep * PictureScrollArea::WheelZoomStep,
                1e-4);

    // A press that moves past the drag threshold pans and never clicks.
    frame([] { Engine::Input::PushPointerDown(0, {500, 500}); });
    // The first move, 40 pixels, passes the drag threshold; the second arrives while the pan is
    // under way.
    frame([] { Engine::Input::PushPointerMove(0, {540, 500}); });
    frame([] { Engine::Input::PushPointerMove(0, {560, 500}); });
    frame([] { Engine::Input::PushPointerUp(0, {560, 500}); });
    EXPECT_EQ(clicks.size(), 1u);
    // The wheel zoom above is what gives the content room to move; at zoom 1 the x would stay 0.
    EXPECT_GT(content.GetComponent<RectTransform>()->AnchoredPosition().x, 0);
    // Without the fixture there is no TearDown, so the test restores the display itself.
    Engine::Display::Reset();
}
