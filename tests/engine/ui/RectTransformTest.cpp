/*
 * Checks how a RectTransform turns anchors, pivot, offsets, scale and rotation into a place on the
 * screen, and back again. The tests build a fresh UI scene under a 1000 x 2000 root canvas, set
 * values on one or two nested rects and compare the resulting bounds, corners or positions with
 * numbers worked out by hand. Placement flows from parent to child: the parent's rect and the
 * anchors give a reference, position and size delta act on it, and scale and rotation then turn
 * about the pivot. Other tests go the opposite way, from screen or world points to local values,
 * and check that changes to a parent show up in children already read.
 */
#include "UITestSupport.h"

#include "engine/ui/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using Cobaltine::RectF;
using Cobaltine::Vec2;
using Cobaltine::Vec3;
using UITest::ExpectNear;
using UITest::ExpectRectNear;
using UITest::UIScene;

// The root's pivot is its centre, so the local rect runs from -500 to 500 and -1000 to 1000, while
// the world origin is the bottom-left of the screen. Corner 0 is the bottom left and corner 2 the
// top right.
TEST(RectTransform, RootCanvasCoversTheScreenInPixels) {
    UIScene ui;
    auto& rt = UIScene::Rt(ui.Root());
    ExpectRectNear(rt.Rect(), RectF(-500, -1000, 1000, 2000));
    const auto c = rt.WorldCorners();
    ExpectNear(c[0], {0, 0});
    ExpectNear(c[2], {1000, 2000});
}

// A 400 x 200 panel whose bottom-left corner is at screen (100, 300): the parent of the rects the
// anchor and offset tables place.
namespace {
GameObject& Panel(UIScene& ui) {
    auto& panel = ui.Box(ui.Root(), "panel", {400, 200});
    // With anchors and pivot all at the bottom left, the anchored position is simply the screen
    // position of that corner, which keeps the expected numbers in the tables easy to derive.
    UIScene::Rt(panel).SetAnchors({0, 0}, {0, 0});
    UIScene::Rt(panel).SetPivot({0, 0});
    UIScene::Rt(panel).SetAnchoredPosition({100, 300});
    return panel;
}
} // namespace

// A child of the panel.
struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    RectF expectedScreen; // the child's screen bounds
};

// The size is the anchor span times the parent size plus the size delta; the pivot lies at the
// anchor reference point plus the anchored position. For "centred, moved" the panel's centre (300,
// 400) plus (10, -5) is (310, 395), and half of 40 x 20 off that gives (290, 385). For the middle
// half, 0.5 * 400 and 0.5 * 200 give 200 x 100 with no size delta at all.
TEST(RectTransform, AnchorsPivotAndSizeGiveTheScreenRect) {
    const AnchorCase cases[] = {
        {"centred fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {40, 20},
         {280, 390, 40, 20}},
        {"centred, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -5}, {40, 20}, {290, 385, 40, 20}},
        {"bottom-left anchor, pivot bottom-left",
         {0, 0},
         {0, 0},
         {0, 0},
         {5, 6},
         {40, 20},
         {105, 306, 40, 20}},
        {"top-right anchor, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-5, -6}, {40, 20}, {455, 474, 40, 20}},
        {"stretch all, zero delta", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 300, 400, 200}},
        {"stretch all, inset 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {110, 310, 380, 180}},
        {"stretch horizontally, top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {100, 470, 400, 30}},
        {"stretch, pivot corner, offset", {0, 0}, {1, 1}, {0, 0}, {10, 10}, {-20, -20}, {110, 310, 380, 180}},
        {"anchors span the middle half",
         {0.25f, 0.25f},
         {0.75f, 0.75f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {200, 350, 200, 100}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        UIScene ui;
        auto& panel = Panel(ui);
        auto& child = UIObject::Create("child", panel);
        auto& rt = UIScene::Rt(child);
        rt.SetAnchors(tc.anchorMin, tc.anchorMax);
        rt.SetPivot(tc.pivot);
        rt.SetAnchoredPosition(tc.anchoredPosition);
        rt.SetSizeDelta(tc.sizeDelta);
        ExpectRectNear(rt.ScreenBounds(), tc.expectedScreen);
        EXPECT_NEAR(rt.Width(), tc.expectedScreen.width, 1e-3f);
        EXPECT_NEAR(rt.Height(), tc.expectedScreen.height, 1e-3f);
        // The local rect has its origin at the pivot.
        ExpectNear(Vec2(rt.Rect().x, rt.Rect().y), {-tc.pivot.x * rt.Width(), -tc.pivot.y * rt.Height()});
    }
}

// OffsetMin is measured from the lower-left anchor to the rect's lower-left corner and offsetMax
// from the upper-right anchor to the upper-right corner, so an inset has a positive minimum and a
// negative maximum. Insetting by {10, 20} and {-30, -40} leaves 400 - 10 - 30 = 360 by 200 - 20 -
// 40 = 140.
struct OffsetCase {
    const char* name;
    Vec2 pivot;
    Vec2 offsetMin, offsetMax;
    RectF expectedScreen;
};

TEST(RectTransform, OffsetsPlaceTheCornersRelativeToTheAnchors) {
    const OffsetCase cases[] = {
        {"zero offsets fill the parent", {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 300, 400, 200}},
        {"inset on every side", {0.5f, 0.5f}, {10, 20}, {-30, -40}, {110, 320, 360, 140}},
        {"pivot does not change corners", {0, 1}, {10, 20}, {-30, -40}, {110, 320, 360, 140}},
        {"outset", {0.2f, 0.7f}, {-10, -10}, {10, 10}, {90, 290, 420, 220}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        UIScene ui;
        auto& panel = Panel(ui);
        auto& rt = UIScene::Rt(UIObject::Create("child", panel));
        rt.SetPivot(tc.pivot);
        rt.SetAnchors({0, 0}, {1, 1});
        rt.SetAnchoredPosition({123, -45}); // overwritten by the offsets
        rt.SetSizeDelta({7, 8});
        rt.SetOffsetMin(tc.offsetMin);
        rt.SetOffsetMax(tc.offsetMax);
        ExpectRectNear(rt.ScreenBounds(), tc.expectedScreen);
        // The minimum is read again after the maximum was set: each setter must move only its own
        // corner, though both change the stored position and size.
        ExpectNear(rt.OffsetMin(), tc.offsetMin);
        ExpectNear(rt.OffsetMax(), tc.offsetMax);
    }
}

// Rotation is in degrees, counterclockwise when positive. The corners keep their order in the
// local rect, so after mirroring or turning, the "bottom-left" entry may lie elsewhere on the
// screen.
struct TransformCase {
    const char* name;
    Vec3 scale;
    float rotation;
    Vec2 pivot;
    Vec2 expectedCorners[4]; // bottom-left, top-left, top-right, bottom-right, screen
};

// At 90 degrees the bottom-left offset (-20, -10) turns into (10, -20), which lands at (510, 980).
// Scaling x by 3 about the left edge leaves that edge at 500 and moves the right one to 500 + 3 *
// 40 = 620.
TEST(RectTransform, ScaleAndRotationActAboutThePivot) {
    // A 40 x 20 rect whose pivot sits at screen (500, 1000).
    const TransformCase cases[] = {
        {"identity", {1, 1, 1}, 0, {0.5f, 0.5f}, {{480, 990}, {480, 1010}, {520, 1010}, {520, 990}}},
        {"scale 2 about the centre",
         {2, 2, 1},
         0,
         {0.5f, 0.5f},
         {{460, 980}, {460, 1020}, {540, 1020}, {540, 980}}},
        {"scale x only about the left edge",
         {3, 1, 1},
         0,
         {0, 0.5f},
         {{500, 990}, {500, 1010}, {620, 1010}, {620, 990}}},
        {"mirrored x", {-1, 1, 1}, 0, {0.5f, 0.5f}, {{520, 990}, {520, 1010}, {480, 1010}, {480, 990}}},
        {"rotate 90 ccw about the centre",
         {1, 1, 1},
         90,
         {0.5f, 0.5f},
         {{510, 980}, {490, 980}, {490, 1020}, {510, 1020}}},
        {"rotate 180 about bottom-left",
         {1, 1, 1},
         180,
         {0, 0},
         {{500, 1000}, {500, 980}, {460, 980}, {460, 1000}}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        UIScene ui;
        auto& rt = UIScene::Rt(ui.Box(ui.Root(), "box", {40, 20}));
        // Changing the pivot leaves the anchored position at zero, so the pivot itself stays at
        // the screen centre and the rect shifts around it. That is why the last check expects
        // (500, 1000) in every case.
        rt.SetPivot(tc.pivot);
        rt.SetLocalScale(tc.scale);
        rt.SetLocalRotation(tc.rotation);
        const auto c = rt.ScreenCorners();
        for (int i = 0; i < 4; ++i)
            ExpectNear(c[i], tc.expectedCorners[i]);
        ExpectNear(rt.ScreenPosition(), {500, 1000});
    }
}

TEST(RectTransform, NestedTransformsCompose) {
    UIScene ui;
    auto& outer = UIScene::Rt(ui.Box(ui.Root(), "outer", {200, 200}, {100, 0}));
    outer.SetLocalScale({2, 2, 1});
    outer.SetLocalRotation(90);
    auto& inner = UIScene::Rt(ui.Box(outer.Object(), "inner", {10, 10}, {50, 0}));
    // Inner pivot: outer pivot (600, 1000) + rotate90(scale2 * (50, 0)) = (600, 1100).
    ExpectNear(inner.ScreenPosition(), {600, 1100});
    // The inner rect inherits the outer scale, 2 * 10 = 20. It is square, so the quarter turn does
    // not change its bounds.
    EXPECT_NEAR(inner.ScreenBounds().width, 20, 1e-3f);
}

struct RoundTripCase {
    const char* name;
    Vec3 scale;
    float rotation;
    bool withCamera;
};

TEST(RectTransform, ScreenToLocalRoundTrips) {
    const RoundTripCase cases[] = {
        {"plain", {1, 1, 1}, 0, false},
        {"scaled and rotated", {1.5f, 0.5f, 1}, 33, false},
        {"through a camera", {1, 1, 1}, 0, true},
        {"rotated, through a camera", {2, 2, 1}, -70, true},
    };
    // Some points lie far outside the 40 x 20 box: the conversion maps the whole plane of the rect
    // and must not clamp or refuse them.
    const Vec2 points[] = {{0, 0}, {12.5f, -7}, {-20, 10}, {333, 444}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        UIScene ui;
        Camera* cam = nullptr;
        if (tc.withCamera) {
            cam = &ui.scene.CreateObject("camera").AddComponent<Camera>();
            // The camera both shifts and halves, so leaving it out of just one direction would
            // spoil the round trip.
            cam->SetWorldToScreen(Affine2D::Translation({-200, 50}) * Affine2D::Scale({0.5f, 0.5f}));
            ui.canvas->SetWorldCamera(cam);
        }
        auto& rt = UIScene::Rt(ui.Box(ui.Root(), "box", {40, 20}, {30, 40}));
        rt.SetLocalScale(tc.scale);
        rt.SetLocalRotation(tc.rotation);
        EXPECT_EQ(rt.CanvasCamera(), cam);
        for (Vec2 p : points) {
            const Vec2 screen = rt.LocalToScreen(p, rt.CanvasCamera());
            Vec2 back;
            ASSERT_TRUE(
                RectTransform::ScreenPointToLocalPointInRectangle(rt, screen, rt.CanvasCamera(), back));
            // The tolerance is wider than elsewhere because each point passes through a float
            // transform and its inverse.
            ExpectNear(back, p, 1e-2f);
        }
    }
}

// The camera moves the world 100 to the right on screen, so screen x 500 is world x 400, which is
// 100 left of the box's centre. With a null camera the screen point is taken as a world point,
// even though the canvas has a camera set.
TEST(RectTransform, ScreenToLocalWithoutCameraIgnoresTheCanvasCamera) {
    UIScene ui;
    auto& cam = ui.scene.CreateObject("camera").AddComponent<Camera>();
    cam.SetWorldToScreen(Affine2D::Translation({100, 0}));
    ui.canvas->SetWorldCamera(&cam);
    auto& rt = UIScene::Rt(ui.Box(ui.Root(), "box", {40, 20}));
    Vec2 viaNone, viaCamera;
    ASSERT_TRUE(rt.ScreenToLocal({500, 1000}, nullptr, viaNone));
    ASSERT_TRUE(rt.ScreenToLocal({500, 1000}, &cam, viaCamera));
    ExpectNear(viaNone, {0, 0});
    ExpectNear(viaCamera, {-100, 0});
}

// A zero x scale flattens the rect to a line, so the transform has no inverse. The conversion then
// returns false and leaves the output as it was, which the starting value (7, 7) makes visible,
// and no point counts as contained.
TEST(RectTransform, ZeroScaleCannotMapScreenPoints) {
    UIScene ui;
    auto& rt = UIScene::Rt(ui.Box(ui.Root(), "box", {40, 20}));
    rt.SetLocalScale({0, 1, 1});
    Vec2 local{7, 7};
    EXPECT_FALSE(rt.ScreenToLocal({500, 1000}, nullptr, local));
    ExpectNear(local, {7, 7});
    EXPECT_FALSE(rt.ContainsScreenPoint({500, 1000}, nullptr));
}

TEST(RectTransform, ParentChangesReachCachedChildren) {
    UIScene ui;
    auto& a = UIScene::Rt(ui.Box(ui.Root(), "a", {100, 100}, {-200, 0}));
    auto& b = UIScene::Rt(ui.Box(ui.Root(), "b", {300, 300}, {200, 0}));
    auto& child = UIScene::Rt(UIObject::Create("child", a.Object()));
    child.SetAnchors({0, 0}, {1, 1});
    child.SetSizeDelta({0, 0});
    // The bounds are read before each change, so a result kept from an earlier read would show up
    // as stale in the next check. Here the centre is (300, 1000), from the root's centre moved by
    // -200.
    ExpectRectNear(child.ScreenBounds(), {250, 950, 100, 100});
    a.SetSizeDelta({50, 50}); // the parent shrinks: the stretched child follows
    ExpectRectNear(child.ScreenBounds(), {275, 975, 50, 50});
    child.Object().SetParent(&b.Object()); // reparented without telling the rect
    // The new parent is centred at (700, 1000) and 300 wide, so the child, which stretches to fill
    // it, starts at 700 - 150 = 550.
    ExpectRectNear(child.ScreenBounds(), {550, 850, 300, 300});
    UIScene::Rt(ui.Root()).SetLocalScale({2, 2, 1}); // a change at the very top
    EXPECT_NEAR(child.ScreenBounds().width, 600, 1e-3f);
}

// The size delta is what remains after the anchor span. The anchors cover half of 400 and all of
// 200, so a 150 x 80 rect needs 150 - 200 = -50 and 80 - 200 = -120.
TEST(RectTransform, SetSizeWithCurrentAnchorsKeepsTheAnchors) {
    UIScene ui;
    auto& panel = UIScene::Rt(ui.Box(ui.Root(), "panel", {400, 200}));
    auto& rt = UIScene::Rt(UIObject::Create("child", panel.Object()));
    rt.SetAnchors({0, 0}, {0.5f, 1});
    rt.SetSizeDelta({0, 0});
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 80);
    EXPECT_NEAR(rt.Width(), 150, 1e-3f);
    EXPECT_NEAR(rt.Height(), 80, 1e-3f);
    ExpectNear(rt.AnchorMax(), {0.5f, 1});
    ExpectNear(rt.SizeDelta(), {-50, -120});
}

// An inset is measured inwards from the named edge. From the right that gives 700 - 10 - 50 = 640,
// from the top 1100 - 5 - 20 = 1075.
TEST(RectTransform, InsetFromParentEdges) {
    struct Case {
        RectTransform::Edge edge;
        float inset, size;
        float expectedMin; // screen x or y of the rect's low edge
    };
    const Case cases[] = {
        {RectTransform::Edge::Left, 10, 50, 310},
        {RectTransform::Edge::Right, 10, 50, 640},
        {RectTransform::Edge::Bottom, 5, 20, 905},
        {RectTransform::Edge::Top, 5, 20, 1075},
    };
    for (const auto& tc : cases) {
        UIScene ui;
        auto& panel = UIScene::Rt(ui.Box(ui.Root(), "panel", {400, 200})); // screen 300..700 x 900..1100
        auto& rt = UIScene::Rt(UIObject::Create("child", panel.Object()));
        // An uneven pivot makes sure the position allows for it; with a central one, a mix-up of
        // the pivot's two sides would go unnoticed.
        rt.SetPivot({0.3f, 0.8f});
        rt.SetInsetAndSizeFromParentEdge(tc.edge, tc.inset, tc.size);
        const RectF b = rt.ScreenBounds();
        // The call sets one axis only, so just the axis of the given edge is compared.
        const bool horizontal = tc.edge == RectTransform::Edge::Left || tc.edge == RectTransform::Edge::Right;
        EXPECT_NEAR(horizontal ? b.x : b.y, tc.expectedMin, 1e-3f) << int(tc.edge);
        EXPECT_NEAR(horizontal ? b.width : b.height, tc.size, 1e-3f) << int(tc.edge);
    }
}

// The parent's centre is at (600, 1100) and its scale is 2. World (700, 1300) is (100, 200) away,
// which is (50, 100) in local units; going back, local (-10, 0) is 20 to the left, at 580. Local
// and anchored positions agree here because the anchors meet at the parent's pivot.
TEST(RectTransform, WorldAndLocalPositionSettersMoveThePivot) {
    UIScene ui;
    auto& parent = UIScene::Rt(ui.Box(ui.Root(), "parent", {200, 200}, {100, 100}));
    parent.SetLocalScale({2, 2, 1});
    auto& rt = UIScene::Rt(ui.Box(parent.Object(), "child", {10, 10}));
    rt.SetWorldPosition({700, 1300});
    ExpectNear(rt.WorldPosition(), {700, 1300});
    ExpectNear(rt.LocalPosition(), {50, 100});
    ExpectNear(rt.AnchoredPosition(), {50, 100});
    rt.SetLocalPosition({-10, 0});
    ExpectNear(rt.WorldPosition(), {580, 1100});
    rt.SetScreenPosition({600, 1100});
    ExpectNear(rt.ScreenPosition(), {600, 1100});
}

TEST(RectTransform, ReparentKeepingWorldPlacement) {
    UIScene ui;
    auto& a = UIScene::Rt(ui.Box(ui.Root(), "a", {100, 100}, {-200, 0}));
    auto& b = UIScene::Rt(ui.Box(ui.Root(), "b", {100, 100}, {200, 300}));
    // The scale is the same on both axes on purpose: uneven scaling combined with a rotation could
    // produce a skew, which the child's own scale and rotation cannot cancel.
    b.SetLocalScale({2, 2, 1});
    b.SetLocalRotation(30);
    auto& rt = UIScene::Rt(ui.Box(a.Object(), "child", {20, 10}, {10, 5}));
    const auto before = rt.ScreenCorners();
    rt.SetParent(&b.Object(), true);
    EXPECT_EQ(rt.Object().Parent(), &b.Object());
    const auto after = rt.ScreenCorners();
    for (int i = 0; i < 4; ++i)
        ExpectNear(after[i], before[i], 1e-2f);

    // Without keeping, the local values stay and the rect moves with its new parent.
    rt.SetParent(&a.Object(), false);
    // To keep its placement under b, which is turned by 30 degrees, the child had to take a local
    // rotation of -30. Moving back without keeping leaves that value untouched.
    EXPECT_NEAR(rt.LocalRotation(), -30, 1e-3f);
}

// The callback runs before the rect belongs to an object, so the sizing call has no parent size to
// subtract and stores 60 directly as the size delta. It is still 60 wide once attached, because
// the default anchors span nothing of the root.
TEST(RectTransform, RectsConfiguredBeforeAttachingWork) {
    UIScene ui;
    auto& o = ui.Root().CreateChild("configured");
    auto& rt = o.AddConfigured<RectTransform>([](RectTransform& r) {
        r.SetSizeDelta({30, 40});
        r.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 60); // no object yet: no parent
    });
    EXPECT_NEAR(rt.Width(), 60, 1e-3f);
    EXPECT_NEAR(rt.Height(), 40, 1e-3f);
}
