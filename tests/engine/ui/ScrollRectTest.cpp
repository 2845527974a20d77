#include "UITestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/ClipMask.h"
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Engine;
using Cobaltine::Vec2;
using UITest::ExpectNear;
using UITest::UIScene;

namespace {
// A 400 x 400 scroll view at screen 300..700 x 800..1200, its viewport clipped, and a content
// column anchored to the top of the viewport.
struct ScrollFixture {
    UIScene ui;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Vec2> changes;

    explicit ScrollFixture(float contentHeight) {
        auto& view = ui.Panel(ui.Root(), "scroll", {400, 400});
        auto& viewport = UIObject::Create("viewport", view);
        auto& vrt = UIScene::Rt(viewport);
        vrt.SetAnchors({0, 0}, {1, 1});
        vrt.SetSizeDelta({0, 0});
        viewport.AddComponent<ClipMask>();
        auto& c = UIObject::Create("content", viewport);
        content = &UIScene::Rt(c);
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, contentHeight});
        content->SetAnchoredPosition({0, 0});
        scroll = &view.AddComponent<ScrollRect>();
        scroll->SetContent(content);
        scroll->SetViewport(&vrt);
        scroll->OnValueChanged().Add([this](Vec2 v) { changes.push_back(v); });
        ui.Frame(); // settle
    }
    float Y() const { return content->AnchoredPosition().y; }
};
} // namespace

struct DragCase {
    const char* name;
    float contentHeight;
    float startY; // content position before the drag
    float dragBy; // screen pixels, + is up
    float expectedY;
};

TEST(ScrollRect, DraggingMovesTheContentWithinItsEnds) {
    // The drag begins at the first move (25 px into a 4-step drag), so the content follows the
    // pointer from there: it moves by 3/4 of the drag.
    const DragCase cases[] = {
        {"drag up scrolls down the list", 1000, 0, 100, 75},
        {"drag down from the top stays at the top", 1000, 0, -200, 0},
        {"drag up past the end stops at the end", 1000, 500, 400, 600},
        {"drag down from the middle", 1000, 300, -100, 225},
        {"content shorter than the view does not move", 300, 0, 200, 0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        ScrollFixture f(tc.contentHeight);
        f.scroll->SetInertia(false);
        f.content->SetAnchoredPosition({0, tc.startY});
        f.ui.Frame();
        f.ui.Drag({500, 1000}, {500, 1000 + tc.dragBy}, 4);
        EXPECT_NEAR(f.Y(), tc.expectedY, 1e-3f);
    }
}

TEST(ScrollRect, FlingContinuesAfterReleaseAndSlowsDown) {
    ScrollFixture f(20000);
    f.ui.Frame([] { Input::PushPointerDown(0, {500, 900}); });
    for (int i = 1; i <= 5; ++i)
        f.ui.Frame([&] { Input::PushPointerMove(0, {500, 900 + 50.0f * i}); });
    f.ui.Frame([] { Input::PushPointerUp(0, {500, 1150}); });
    const float released = f.Y();
    const float speed = f.scroll->Velocity().y;
    EXPECT_GT(speed, 500); // about half of the finger's 3000 px/s after five frames of blending
    float previous = released, previousStep = 1e9f;
    for (int i = 0; i < 30; ++i) {
        f.ui.Frame();
        const float step = f.Y() - previous;
        EXPECT_GT(step, 0);
        EXPECT_LT(step, previousStep + 1e-3f);
        previous = f.Y();
        previousStep = step;
    }
    // After half a second at a deceleration of 0.135 per second the speed is about 37% of before.
    EXPECT_NEAR(f.scroll->Velocity().y / speed, std::pow(0.135f, 0.5f), 0.01f);
    FixedClock clock(1.0 / 60.0);
    f.ui.scene.StepFrames(clock, 600);
    EXPECT_EQ(f.scroll->Velocity(), Vec2(0, 0));
}

TEST(ScrollRect, FlingStopsAtTheEnd) {
    ScrollFixture f(1000);
    f.ui.Frame([] { Input::PushPointerDown(0, {500, 810}); });
    for (int i = 1; i <= 4; ++i)
        f.ui.Frame([&] { Input::PushPointerMove(0, {500, 810 + 60.0f * i}); });
    f.ui.Frame([] { Input::PushPointerUp(0, {500, 1050}); });
    EXPECT_GT(f.scroll->Velocity().y, 0);
    for (int i = 0; i < 120; ++i)
        f.ui.Frame();
    EXPECT_NEAR(f.Y(), 600, 1e-3f);
    EXPECT_EQ(f.scroll->Velocity(), Vec2(0, 0));
}

TEST(ScrollRect, AFingerHeldStillBeforeLiftingDoesNotFling) {
    ScrollFixture f(5000);
    f.ui.Frame([] { Input::PushPointerDown(0, {500, 900}); });
    for (int i = 1; i <= 4; ++i)
        f.ui.Frame([&] { Input::PushPointerMove(0, {500, 900 + 50.0f * i}); });
    for (int i = 0; i < 60; ++i) // a second without movement
        f.ui.Frame();
    f.ui.Frame([] { Input::PushPointerUp(0, {500, 1100}); });
    const float released = f.Y();
    for (int i = 0; i < 30; ++i)
        f.ui.Frame();
    EXPECT_NEAR(f.Y(), released, 1.0f);
}

TEST(ScrollRect, WheelStepsScrollBySensitivity) {
    ScrollFixture f(1000);
    f.scroll->SetScrollSensitivity(40);
    f.ui.Frame([] { Input::PushWheel({500, 1000}, {0, -2}); }); // towards the user: further down the list
    EXPECT_NEAR(f.Y(), 80, 1e-3f);
    f.ui.Frame([] { Input::PushWheel({500, 1000}, {0, 5}); }); // back up, stops at the top
    EXPECT_NEAR(f.Y(), 0, 1e-3f);
    f.ui.Frame([] { Input::PushWheel({100, 100}, {0, -2}); }); // outside the view
    EXPECT_NEAR(f.Y(), 0, 1e-3f);
}

TEST(ScrollRect, NormalizedPositionAndValueChanged) {
    ScrollFixture f(1000);
    EXPECT_NEAR(f.scroll->VerticalNormalizedPosition(), 1, 1e-4f); // top shown
    f.changes.clear();
    f.scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(f.Y(), 600, 1e-3f);
    f.ui.Frame();
    ASSERT_EQ(f.changes.size(), 1u);
    EXPECT_NEAR(f.changes[0].y, 0, 1e-4f);
    f.scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(f.Y(), 450, 1e-3f);
    f.ui.Frame();
    f.ui.Frame(); // nothing moved: no notification
    ASSERT_EQ(f.changes.size(), 2u);
    EXPECT_NEAR(f.changes[1].y, 0.25f, 1e-4f);
}

TEST(ScrollRect, ShrinkingContentIsPulledBackInside) {
    ScrollFixture f(1000);
    f.content->SetAnchoredPosition({0, 600});
    f.ui.Frame();
    f.content->SetSizeDelta({0, 700}); // the end is now at 300
    f.ui.Frame();
    EXPECT_NEAR(f.Y(), 300, 1e-3f);
}

TEST(ScrollRect, ButtonsInsideScrollOnDragAndClickOnTap) {
    ScrollFixture f(1000);
    auto& item = f.ui.Panel(f.content->Object(), "item", {200, 100});
    UIScene::Rt(item).SetAnchors({0.5f, 1}, {0.5f, 1});
    UIScene::Rt(item).SetAnchoredPosition({0, -200}); // screen y 950..1050
    auto& button = item.AddComponent<Button>();
    int clicks = 0;
    button.OnClick().Add([&] { ++clicks; });
    f.scroll->SetInertia(false);
    f.ui.Drag({500, 1000}, {500, 1080}, 4);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button.CurrentState(), Button::State::Normal);
    EXPECT_NEAR(f.Y(), 60, 1e-3f);
    f.ui.Tap({500, 1060}); // the item moved up with the content
    EXPECT_EQ(clicks, 1);
}
