#include "UITestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;
using Cobaltine::RgbaColor;
using Cobaltine::Vec2;
using Cobaltine::Vec3;
using UITest::UIScene;

TEST(Graphic, DefaultMeshIsTheRectInLocalSpace) {
    UIScene ui;
    auto& o = ui.Panel(ui.Root(), "g", {40, 20}, {100, 100});
    UIScene::Rt(o).SetPivot({0, 1});
    auto& g = *o.GetComponent<Graphic>();
    g.SetColor({1, 0, 0, 0.5f});
    const UIMesh& m = g.Mesh();
    ASSERT_EQ(m.vertices.size(), 4u);
    ASSERT_EQ(m.indices.size(), 6u);
    EXPECT_EQ(m.vertices[0].position, Vec3(0, -20, 0)); // bottom-left, pivot at the top-left
    EXPECT_EQ(m.vertices[2].position, Vec3(40, 0, 0));  // top-right
    EXPECT_EQ(m.vertices[0].uv, Vec2(0, 0));
    EXPECT_EQ(m.vertices[2].uv, Vec2(1, 1));
    EXPECT_EQ(m.vertices[1].color, RgbaColor(1, 0, 0, 0.5f));
    // Mapped by the renderer's matrix, the mesh lands on the rect's screen corners.
    const auto corners = UIScene::Rt(o).ScreenCorners();
    const Affine2D toScreen = UIScene::Rt(o).LocalToScreenMatrix();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(toScreen.Apply(m.vertices[i].position.XY()), corners[i]);
}

TEST(Graphic, RebuildsOnlyWhenDirtyOrResized) {
    UIScene ui;
    auto& o = ui.Panel(ui.Root(), "g", {40, 20});
    auto& g = *o.GetComponent<Graphic>();
    g.Mesh();
    const auto v = g.MeshVersion();
    g.Mesh();
    UIScene::Rt(o).SetAnchoredPosition({5, 5}); // moving is the renderer's business
    g.Mesh();
    EXPECT_EQ(g.MeshVersion(), v);
    g.SetTint({0.5f, 0.5f, 0.5f, 1}); // tints are applied when drawing
    g.Mesh();
    EXPECT_EQ(g.MeshVersion(), v);
    UIScene::Rt(o).SetSizeDelta({50, 20});
    EXPECT_EQ(g.Mesh().vertices[2].position.x, 25);
    EXPECT_EQ(g.MeshVersion(), v + 1);
    g.SetColor({0, 1, 0, 1});
    EXPECT_TRUE(g.VerticesDirty());
    g.Mesh();
    EXPECT_EQ(g.MeshVersion(), v + 2);
}

TEST(Graphic, RaycastRespectsACustomShape) {
    struct Circle : Graphic {
        bool IsRaycastLocationValid(Vec2 p) const override { return p.x * p.x + p.y * p.y <= 50 * 50; }
    };
    UIScene ui;
    auto& o = ui.Box(ui.Root(), "circle", {100, 100});
    auto& c = o.AddComponent<Circle>();
    EXPECT_TRUE(c.Raycast({500, 1000}, nullptr));
    EXPECT_TRUE(c.Raycast({545, 1000}, nullptr));
    EXPECT_FALSE(c.Raycast({545, 1045}, nullptr)); // inside the rect, outside the circle
    EXPECT_FALSE(c.Raycast({560, 1000}, nullptr));
}
