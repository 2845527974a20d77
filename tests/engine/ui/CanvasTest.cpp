/*
 * Checks how canvases size themselves to the display, sort against each other and gather what to
 * draw. Each test builds its own scene, changes the display, the canvas or a small object tree,
 * then compares the resulting rects and scales. The collection tests follow alpha,
 * interactability, raycast blocking and clip rects down the hierarchy, since a draw entry holds
 * the combined result and not just the graphic's own settings.
 */
#include "UITestSupport.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ClipMask.h"
#include "engine/ui/Graphic.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using Cobaltine::RectF;
using Cobaltine::Vec2;
using UITest::ExpectNear;
using UITest::ExpectRectNear;
using UITest::UIScene;

struct ScaleCase {
    const char* name;
    int screenW, screenH;
    Vec2 reference;
    // 0 follows the width ratio, 1 the height ratio, and values between blend the two.
    float match;
    float expected;
};

// The blend works on logarithms of the two ratios. For 2160 x 960 against 1080 x 1920 they are 2
// and 0.5, whose logs cancel halfway and give 1, where a plain average would give 1.25.
TEST(Canvas, ScaleFactorFromTheReferenceResolution) {
    const ScaleCase cases[] = {
        {"same as reference", 1080, 1920, {1080, 1920}, 0, 1},
        {"half width, match width", 540, 960, {1080, 1920}, 0, 0.5f},
        {"wider screen, match width", 2160, 1920, {1080, 1920}, 0, 2},
        {"wider screen, match height", 2160, 1920, {1080, 1920}, 1, 1},
        {"wider screen, halfway (log blend)", 2160, 1920, {1080, 1920}, 0.5f, std::sqrt(2.0f)},
        {"double one side, halve other, halfway", 2160, 960, {1080, 1920}, 0.5f, 1},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        UIScene ui;
        Display::SetSize(tc.screenW, tc.screenH);
        ui.canvas->SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
        ui.canvas->SetReferenceResolution(tc.reference);
        ui.canvas->SetMatchWidthOrHeight(tc.match);
        EXPECT_NEAR(ui.canvas->ScaleFactor(), tc.expected, 1e-4f);
        // The canvas rect is the screen in canvas units, and covers the screen in pixels.
        auto& rt = UIScene::Rt(ui.Root());
        // For a 540 px wide screen at scale 0.5 the rect is 1080 units wide, and 1080 * 0.5 gives
        // the 540 back.
        EXPECT_NEAR(rt.Width() * tc.expected, float(tc.screenW), 1e-2f);
        ExpectRectNear(rt.ScreenBounds(), RectF(0, 0, float(tc.screenW), float(tc.screenH)), 1e-2f);
    }
}

TEST(Canvas, FollowsDisplayResizes) {
    UIScene ui;
    auto& child = UIScene::Rt(UIObject::Create("full", ui.Root()));
    // Anchors on opposite corners with a zero size delta make the child exactly as large as its
    // parent, so it shows each change of the canvas rect.
    child.SetAnchors({0, 0}, {1, 1});
    child.SetSizeDelta({0, 0});
    ExpectRectNear(child.ScreenBounds(), {0, 0, 1000, 2000});
    Display::SetSize(800, 600);
    ExpectRectNear(child.ScreenBounds(), {0, 0, 800, 600});
}

TEST(Canvas, NestedCanvasTakesTheRootScaleAndCamera) {
    UIScene ui;
    ui.canvas->SetScaleFactorSetting(2);
    auto& nested = UIObject::Create("nested", ui.Root()).AddComponent<Canvas>();
    EXPECT_FALSE(nested.IsRootCanvas());
    EXPECT_EQ(nested.RootCanvas(), ui.canvas);
    EXPECT_FLOAT_EQ(nested.ScaleFactor(), 2);
    EXPECT_EQ(Canvas::Of(nested.Object()), &nested);
    EXPECT_EQ(Canvas::RootOf(nested.Object()), ui.canvas);
    // A nested canvas does not resize its own rect.
    EXPECT_NEAR(UIScene::Rt(nested.Object()).Width(), 100, 1e-3f);
}

TEST(Canvas, SafeAreaWithAFakedNotch) {
    UIScene ui;
    ExpectRectNear(ui.canvas->SafeArea(), {0, 0, 1000, 2000});
    Display::FakeNotch(80, 20);
    // y grows upwards: the bottom inset of 20 moves the origin, and the height is 2000 - 80 - 20 =
    // 1900.
    ExpectRectNear(ui.canvas->SafeArea(), {0, 20, 1000, 1900});
    Display::SetSize(500, 1000); // the insets stay insets
    ExpectRectNear(Display::SafeArea(), {0, 20, 500, 900});
    Display::SetSafeAreaOverride(RectF(-10, 100, 5000, 300)); // clipped to the screen
    ExpectRectNear(Display::SafeArea(), {0, 100, 500, 300});
    Display::SetSafeAreaOverride(std::nullopt);
    ExpectRectNear(Display::SafeArea(), {0, 0, 500, 1000});
}

TEST(Canvas, CollectsGraphicsInDrawOrderWithInheritedState) {
    UIScene ui;
    auto& a = ui.Box(ui.Root(), "a", {100, 100});
    auto& ga = a.AddComponent<Graphic>();
    auto& group = a.AddComponent<CanvasGroup>();
    group.SetAlpha(0.5f);
    group.SetInteractable(false);
    auto& a1 = ui.Box(a, "a1", {50, 50});
    auto& ga1 = a1.AddComponent<Graphic>();
    ga1.SetTint({1, 1, 1, 0.5f});
    a1.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    auto& b = ui.Box(ui.Root(), "b", {300, 300});
    b.AddComponent<ClipMask>();
    auto& b1 = ui.Box(b, "b1", {50, 50});
    auto& gb1 = b1.AddComponent<Graphic>();
    // Two separate ways to be left out: an inactive object here, and a disabled graphic on an
    // active object below.
    auto& hidden = ui.Box(ui.Root(), "hidden", {10, 10});
    hidden.AddComponent<Graphic>();
    hidden.SetActive(false);
    auto& off = ui.Box(ui.Root(), "off", {10, 10});
    off.AddComponent<Graphic>().SetEnabled(false);

    std::vector<Canvas::DrawEntry> entries;
    ui.canvas->CollectGraphics(entries);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].graphic, &ga);
    EXPECT_EQ(entries[1].graphic, &ga1);
    EXPECT_EQ(entries[2].graphic, &gb1);
    EXPECT_FLOAT_EQ(entries[0].tint.a, 0.5f);
    // The graphic's own tint alpha of 0.5 is multiplied by the 0.5 of the group on its parent.
    EXPECT_FLOAT_EQ(entries[1].tint.a, 0.25f);
    EXPECT_FALSE(entries[0].interactable);
    EXPECT_TRUE(entries[0].blocksRaycasts);
    EXPECT_FALSE(entries[1].interactable);
    EXPECT_FALSE(entries[1].blocksRaycasts);
    EXPECT_FALSE(entries[0].clipped);
    EXPECT_TRUE(entries[2].clipped);
    // A 300 x 300 box centred on (500, 1000) has its lower corner at (350, 850).
    ExpectRectNear(entries[2].clipRect, {350, 850, 300, 300});

    // Starting below the groups still inherits them.
    entries.clear();
    Canvas::CollectGraphics(a1, entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FLOAT_EQ(entries[0].tint.a, 0.25f);
    EXPECT_FALSE(entries[0].interactable);
}

TEST(Canvas, IgnoreParentGroupsStopsInheritance) {
    UIScene ui;
    auto& a = ui.Box(ui.Root(), "a", {100, 100});
    a.AddComponent<CanvasGroup>().SetAlpha(0.2f);
    auto& b = ui.Box(a, "b", {100, 100});
    auto& g = b.AddComponent<CanvasGroup>();
    // Without this flag b would get 0.2 * 0.5 = 0.1.
    g.SetIgnoreParentGroups(true);
    g.SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::InheritedAlpha(b), 0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::InheritedAlpha(a), 0.2f);
}

TEST(Canvas, NestedClipMasksIntersect) {
    UIScene ui;
    auto& outer = ui.Box(ui.Root(), "outer", {200, 200}, {0, 0});
    outer.AddComponent<ClipMask>();
    auto& inner = ui.Box(outer, "inner", {200, 200}, {100, 100});
    inner.AddComponent<ClipMask>();
    RectF clip;
    ASSERT_TRUE(ClipMask::InheritedClip(inner, clip));
    // The outer mask covers 400..600 x 900..1100 and the inner one 500..700 x 1000..1200, so they
    // share 500..600 x 1000..1100.
    ExpectRectNear(clip, {500, 1000, 100, 100});
    // False means that no mask applies, so the rect is not to be used.
    EXPECT_FALSE(ClipMask::InheritedClip(ui.Root(), clip));
}

// The canvases are created in the order default, 5, -1, so the expected list can only come from
// sorting. The scene's own canvas keeps its default order, which falls between the other two.
TEST(Canvas, RootCanvasesSortByOrder) {
    UIScene ui;
    auto& top = UIObject::CreateCanvas(ui.scene, "top");
    top.SetSortingOrder(5);
    auto& bottom = UIObject::CreateCanvas(ui.scene, "bottom");
    bottom.SetSortingOrder(-1);
    const auto list = Canvas::RootCanvases(ui.scene);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], &bottom);
    EXPECT_EQ(list[1], ui.canvas);
    EXPECT_EQ(list[2], &top);
}
