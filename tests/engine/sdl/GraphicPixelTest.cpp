#include "SdlTestSupport.h"

#include "common/Log.h"
#include "engine/gfx/MeshGraphic.h"
#include "engine/gfx/Outline.h"
#include "engine/gfx/RawImage.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/UIImage.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ClipMask.h"

#include <algorithm>
#include <cmath>

using namespace Engine;
using Cobaltine::RgbaColor;
using TestSupport::Background;
using TestSupport::Near;

namespace {
const RgbaColor Coral = RgbaColor::FromBytes(240, 110, 90);
const Rgba8 Coral8{240, 110, 90, 255};
} // namespace

struct GraphicPixels : TestSupport::PixelScene {};

TEST_F(GraphicPixels, ImageShowsItsColourAtItsCentreAndNothingOutside) {
    Place("img", 20, 30, 60, 40).AddComponent<UIImage>().SetColor(Coral);
    ASSERT_TRUE(app.Step());
    Image f = app.Capture();
    EXPECT_EQ(At(f, 50, 50), Coral8);
    EXPECT_EQ(At(f, 20, 30), Coral8); // bottom-left pixel belongs to the rect
    EXPECT_EQ(At(f, 79, 69), Coral8); // and the top-right one
    EXPECT_EQ(At(f, 19, 50), Background);
    EXPECT_EQ(At(f, 80, 50), Background);
    EXPECT_EQ(At(f, 50, 70), Background);
}

TEST_F(GraphicPixels, GroupAlphaBlendsTheImageWithWhatIsBehind) {
    GameObject& group = Place("group", 0, 0, W, H);
    group.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Place("img", 20, 30, 60, 40, &group).AddComponent<UIImage>().SetColor(RgbaColor::Black());
    ASSERT_TRUE(app.Step());
    // Half of the background over black.
    EXPECT_TRUE(Near(At(app.Capture(), 50, 50), Rgba8{125, 123, 120, 255}, 3));
}

TEST_F(GraphicPixels, RoundedCornersAndCirclesLeaveTheirCornersEmpty) {
    auto& rounded = Place("rounded", 10, 10, 60, 40).AddComponent<UIImage>();
    rounded.SetColor(Coral);
    rounded.SetCornerRadius(15);
    auto& circle = Place("circle", 90, 20, 50, 50).AddComponent<UIImage>();
    circle.SetColor(Coral);
    circle.SetShape(UIImage::Shape::Circle);
    ASSERT_TRUE(app.Step());
    Image f = app.Capture();
    EXPECT_EQ(At(f, 40, 30), Coral8);
    EXPECT_EQ(At(f, 11, 11), Background); // the rounded-off corner
    EXPECT_EQ(At(f, 40, 11), Coral8);     // the straight bottom edge is still there
    EXPECT_EQ(At(f, 115, 45), Coral8);    // circle centre
    EXPECT_EQ(At(f, 92, 22), Background); // its bounding square's corner
    EXPECT_EQ(At(f, 115, 22), Coral8);    // the bottom of the circle
    // The curved edge is soft: some pixels between the two colours.
    int blended = 0;
    for (int x = 90; x < 140; ++x)
        for (int y = 20; y < 70; ++y) {
            Rgba8 p = At(f, x, y);
            if (!(p == Coral8) && !(p == Background))
                ++blended;
        }
    EXPECT_GT(blended, 20);
}

// Rounded rects and circles at fractional places and sizes: every pixel whose centre lies two pixels
// or more inside the shape has its colour (the inside's triangles leave no seam), every pixel two
// pixels or more outside keeps the background (the soft fringe and the polygon of the curve stay
// within that), and the triangles' bounding boxes add up to at most two and a half times the
// shape's own (the software renderer tests every pixel of a triangle's bounding box; a fan from the
// centre added up to three to five times).
TEST_F(GraphicPixels, RoundedShapesFillTheirInsideWithThinTriangles) {
    struct Case {
        float x, y, w, h, radius;
        bool circle;
    } cases[] = {{10.25f, 12.5f, 96, 70, 12, false}, {3.5f, 4.75f, 150, 30, 14, false},
                 {20.6f, 8.3f, 60, 100, 30, false},  {40.5f, 30.5f, 80, 80, 0, true},
                 {7.3f, 11.8f, 33, 21, 0, true},     {15, 15, 120, 90, 45, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h << " r" << c.radius);
        GameObject& o = Place("shape", c.x, c.y, c.w, c.h);
        auto& shape = o.AddComponent<UIImage>();
        shape.SetColor(Coral);
        if (c.circle)
            shape.SetShape(UIImage::Shape::Circle);
        else
            shape.SetCornerRadius(c.radius);
        ASSERT_TRUE(app.Step());
        const Image f = app.Capture();
        // Signed distance of a pixel centre from the shape's edge (negative inside).
        const float radius =
            c.circle ? std::min(c.w, c.h) * 0.5f : std::min(c.radius, std::min(c.w, c.h) * 0.5f);
        auto distance = [&](float px, float py) {
            const float cx = c.x + c.w * 0.5f, cy = c.y + c.h * 0.5f;
            const float qx = std::fabs(px - cx) - (c.circle ? 0 : c.w * 0.5f - radius);
            const float qy = std::fabs(py - cy) - (c.circle ? 0 : c.h * 0.5f - radius);
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            return outside + std::min(std::max(qx, qy), 0.0f) - radius;
        };
        int wrongInside = 0, wrongOutside = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const float d = distance(float(x) + 0.5f, float(y) + 0.5f);
                if (d <= -2.0f && !(At(f, x, y) == Coral8))
                    ++wrongInside;
                if (d >= 2.0f && !(At(f, x, y) == Background))
                    ++wrongOutside;
            }
        EXPECT_EQ(wrongInside, 0);
        EXPECT_EQ(wrongOutside, 0);

        const UIMesh& mesh = shape.Mesh();
        float boxes = 0;
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (size_t k = 0; k < 3; ++k) {
                const Cobaltine::Vec3 p = mesh.vertices[mesh.indices[t + k]].position;
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y),
                y1 = std::max(y1, p.y);
            }
            boxes += (x1 - x0) * (y1 - y0);
        }
        const float own = c.circle ? std::min(c.w, c.h) * std::min(c.w, c.h) : c.w * c.h;
        EXPECT_LE(boxes, 2.5f * own);
        o.SetActive(false);
    }
}

// A compiled region's three triangles in the order the compiler wrote them: the software renderer
// once dropped the middle one (it pairs neighbouring triangles when it looks for rectangles).
TEST_F(GraphicPixels, EveryTriangleOfAMeshIsDrawnWhateverTheirOrder) {
    auto& mesh = Place("mesh", 10, 10, 90, 108).AddComponent<MeshGraphic>();
    mesh.SetBuilder([](UIMesh& m, const RectTransform&) {
        const RgbaColor red(1, 0, 0, 1);
        const float points[5][2] = {{88.97f, 53.5f}, {0, 107}, {89, 107}, {0, 53.5f}, {0.6f, 0}};
        for (const auto& p : points)
            m.AddVertex({p[0], p[1], 0}, red, {0, 0});
        m.AddTriangle(0, 2, 1);
        m.AddTriangle(3, 4, 0);
        m.AddTriangle(1, 3, 0);
    });
    ASSERT_TRUE(app.Step());
    Image f = app.Capture();
    const Rgba8 red{255, 0, 0, 255};
    EXPECT_EQ(At(f, 10 + 80, 10 + 100), red); // upper right triangle
    EXPECT_EQ(At(f, 10 + 5, 10 + 80), red);   // upper left triangle
    EXPECT_EQ(At(f, 10 + 5, 10 + 27), red);   // the lower triangle, between the other two in the list
    EXPECT_EQ(At(f, 10 + 40, 10 + 30), red);
    EXPECT_EQ(At(f, 10 + 80, 10 + 10), Background); // below the lower triangle's slanted edge
}

// A mesh that starts with opaque triangles and goes on with translucent ones, some over the opaque
// ones and one opaque again at the end: the renderer may draw the opaque start without blending,
// but every triangle still lands in its order. Slanted triangles, so none is drawn as a rectangle.
TEST_F(GraphicPixels, OpaqueTrianglesBeforeTranslucentOnesKeepTheirOrder) {
    auto& mesh = Place("mesh", 0, 0, W, H).AddComponent<MeshGraphic>();
    mesh.SetBuilder([](UIMesh& m, const RectTransform&) {
        auto triangle = [&](float x0, float y0, float x1, float y1, float x2, float y2, RgbaColor c) {
            const uint32_t a = m.AddVertex({x0, y0, 0}, c, {0, 0});
            const uint32_t b = m.AddVertex({x1, y1, 0}, c, {0, 0});
            const uint32_t d = m.AddVertex({x2, y2, 0}, c, {0, 0});
            m.AddTriangle(a, b, d);
        };
        const RgbaColor red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 0.5f);
        triangle(0, 0, 100, 0, 0, 100, red);       // opaque
        triangle(10, 110, 60, 110, 60, 60, green); // opaque
        triangle(20, 10, 140, 10, 20, 90, blue);   // over red and the background
        triangle(30, 20, 70, 20, 30, 50, red);     // opaque again, over the blue
    });
    ASSERT_TRUE(app.Step());
    const Image f = app.Capture();
    const struct {
        int x, y;
        Rgba8 colour;
    } probes[] = {
        {5, 5, {255, 0, 0, 255}},        // red alone
        {50, 100, {0, 255, 0, 255}},     // green alone
        {25, 15, {127, 0, 128, 255}},    // blue over red
        {110, 15, {125, 123, 248, 255}}, // blue over the background
        {35, 25, {255, 0, 0, 255}},      // the last red over the blue
        {150, 110, Background},          // nothing
    };
    for (const auto& p : probes)
        EXPECT_TRUE(Near(At(f, p.x, p.y), p.colour)) << p.x << "," << p.y;
}

// An axis-aligned rectangle draws the same pixels whether its two triangles share their corner
// vertices or bring six of their own (the renderer may fill or copy such a pair as one rectangle),
// at whole and fractional positions, opaque and translucent.
TEST_F(GraphicPixels, RectanglesDrawTheSamePixelsWhateverTheirVertices) {
    const struct {
        float x0, y0, x1, y1;
        RgbaColor colour;
    } cases[] = {{20, 30, 90, 70, Coral},
                 {20.5f, 30.25f, 90.75f, 70.5f, Coral},
                 {0, 0, W, H, RgbaColor(0.2f, 0.6f, 0.4f, 1)},
                 {10, 10, 50, 100, RgbaColor(0, 0, 1, 0.5f)},
                 {33.3f, 12.7f, 34.9f, 80.1f, RgbaColor(0, 0, 0, 1)}};
    auto& mesh = Place("mesh", 0, 0, W, H).AddComponent<MeshGraphic>();
    for (const auto& c : cases) {
        Image frames[2];
        for (int unshared = 0; unshared < 2; ++unshared) {
            mesh.SetBuilder([&c, unshared](UIMesh& m, const RectTransform&) {
                const Cobaltine::Vec3 corners[4] = {
                    {c.x0, c.y0, 0}, {c.x1, c.y0, 0}, {c.x1, c.y1, 0}, {c.x0, c.y1, 0}};
                const int order[6] = {0, 1, 2, 2, 3, 0};
                if (unshared) {
                    for (int k : order)
                        m.AddVertex(corners[k], c.colour, {0, 0});
                    m.AddTriangle(0, 1, 2);
                    m.AddTriangle(3, 4, 5);
                } else {
                    for (const auto& p : corners)
                        m.AddVertex(p, c.colour, {0, 0});
                    m.AddTriangle(0, 1, 2);
                    m.AddTriangle(2, 3, 0);
                }
            });
            mesh.RequestRebuild();
            ASSERT_TRUE(app.Step());
            frames[unshared] = app.Capture();
        }
        int differ = 0, inside = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                differ += !(At(frames[0], x, y) == At(frames[1], x, y));
                inside += !(At(frames[1], x, y) == Background);
            }
        EXPECT_EQ(differ, 0) << c.x0 << "," << c.y0;
        EXPECT_GT(inside, 0) << c.x0 << "," << c.y0;
    }
}

// A frame whose first graphic is an opaque rectangle over the whole frame needs no clear (the
// renderer may leave it out); any other first graphic still gets one. Each case is drawn over a
// frame of another colour, which shows wherever the clear was wrongly left out.
TEST_F(GraphicPixels, OnlyAnOpaquePanelOverTheWholeFrameReplacesTheClear) {
    const Rgba8 green{40, 200, 60, 255};
    const struct {
        const char* name;
        float x0, y0, x1, y1;
        float alpha;
        bool clip;
        Rgba8 corner; // the frame's bottom-left pixel
    } cases[] = {{"whole frame", 0, 0, W, H, 1, false, Coral8},
                 {"larger than the frame", -5, -5, W + 5, H + 5, 1, false, Coral8},
                 {"one pixel in", 1, 1, W, H, 1, false, Background},
                 {"translucent", 0, 0, W, H, 0.5f, false, Rgba8{245, 178, 165, 255}},
                 {"clipped", 0, 0, W, H, 1, true, Background}};
    GameObject& box = Place("box", 10, 10, W - 20, H - 20);
    auto& clip = box.AddComponent<ClipMask>();
    auto& mesh = Place("mesh", -10, -10, W, H, &box).AddComponent<MeshGraphic>();
    for (const auto& c : cases) {
        for (int pass = 0; pass < 2; ++pass) {
            const RgbaColor colour = pass == 0 ? RgbaColor::FromBytes(green.r, green.g, green.b)
                                               : RgbaColor(Coral.r, Coral.g, Coral.b, c.alpha);
            const bool whole = pass == 0;
            clip.SetEnabled(!whole && c.clip);
            mesh.SetBuilder([&c, colour, whole](UIMesh& m, const RectTransform&) {
                const float x0 = whole ? 0 : c.x0, y0 = whole ? 0 : c.y0, x1 = whole ? W : c.x1,
                            y1 = whole ? H : c.y1;
                m.AddVertex({x0, y0, 0}, colour, {0, 0});
                m.AddVertex({x1, y0, 0}, colour, {1, 0});
                m.AddVertex({x1, y1, 0}, colour, {1, 1});
                m.AddVertex({x0, y1, 0}, colour, {0, 1});
                m.AddTriangle(0, 1, 2);
                m.AddTriangle(2, 3, 0);
            });
            mesh.RequestRebuild();
            ASSERT_TRUE(app.Step());
        }
        const Image f = app.Capture();
        EXPECT_TRUE(Near(At(f, 0, 0), c.corner)) << c.name;
        EXPECT_TRUE(Near(At(f, W / 2, H / 2), c.alpha == 1 ? Coral8 : c.corner)) << c.name;
    }
}

TEST_F(GraphicPixels, RoundedImageIsHitOnlyInsideItsShape) {
    auto& rounded = Place("rounded", 10, 10, 60, 40).AddComponent<UIImage>();
    rounded.SetCornerRadius(15);
    // Local space has its origin at the pivot, the bottom-left corner: the rect is 0..60 x 0..40.
    EXPECT_TRUE(rounded.IsRaycastLocationValid({30, 20}));
    EXPECT_TRUE(rounded.IsRaycastLocationValid({30, 1}));
    EXPECT_FALSE(rounded.IsRaycastLocationValid({1, 1}));
    EXPECT_FALSE(rounded.IsRaycastLocationValid({3, 3}));
    EXPECT_TRUE(rounded.IsRaycastLocationValid({5, 5})); // inside the corner's arc
    EXPECT_FALSE(rounded.IsRaycastLocationValid({59, 39}));
}

TEST_F(GraphicPixels, MeshTrianglesCoverExactlyTheirArea) {
    auto& mesh = Place("mesh", 20, 20, 80, 80).AddComponent<MeshGraphic>();
    // The lower-left half of the rect, in red; local space has its origin at the pivot (bottom-left).
    mesh.SetBuilder([](UIMesh& m, const RectTransform&) {
        const RgbaColor red(1, 0, 0, 1);
        uint32_t a = m.AddVertex({0, 0, 0}, red, {0, 0});
        uint32_t b = m.AddVertex({0, 80, 0}, red, {0, 1});
        uint32_t c = m.AddVertex({80, 0, 0}, red, {1, 0});
        m.AddTriangle(a, b, c);
    });
    ASSERT_TRUE(app.Step());
    Image f = app.Capture();
    EXPECT_EQ(At(f, 25, 25), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(At(f, 25, 90), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(At(f, 90, 90), Background);
    EXPECT_EQ(At(f, 70, 70), Background);
    EXPECT_EQ(mesh.BuildCount(), 1);
    ASSERT_TRUE(app.Step(3));
    EXPECT_EQ(mesh.BuildCount(), 1); // no rebuild without a request
    mesh.RequestRebuild();
    EXPECT_EQ(mesh.BuildCount(), 1); // the request alone does not run it ...
    ASSERT_TRUE(app.Step());
    EXPECT_EQ(mesh.BuildCount(), 2); // ... the next frame's before-draw phase does
}

TEST_F(GraphicPixels, DisabledMeshGraphicDrawsNothing) {
    auto& mesh = Place("mesh", 20, 20, 80, 80).AddComponent<MeshGraphic>();
    mesh.SetBuilder([](UIMesh& m, const RectTransform& rt) {
        const auto r = rt.Rect();
        m.AddQuad({{r.x, r.y, 0}, RgbaColor::Black(), {}}, {{r.x, r.YMax(), 0}, RgbaColor::Black(), {}},
                  {{r.XMax(), r.YMax(), 0}, RgbaColor::Black(), {}},
                  {{r.XMax(), r.y, 0}, RgbaColor::Black(), {}});
    });
    mesh.SetEnabled(false);
    ASSERT_TRUE(app.Step());
    EXPECT_EQ(At(app.Capture(), 50, 50), Background);
    mesh.SetEnabled(true);
    ASSERT_TRUE(app.Step());
    EXPECT_EQ(At(app.Capture(), 50, 50), (Rgba8{0, 0, 0, 255}));
}

TEST_F(GraphicPixels, ClipMaskCutsChildrenAtItsRect) {
    GameObject& viewport = Place("viewport", 40, 40, 40, 30);
    viewport.AddComponent<ClipMask>();
    Place("content", 0 - 20, 0 - 20, 100, 100, &viewport).AddComponent<UIImage>().SetColor(Coral);
    ASSERT_TRUE(app.Step());
    Image f = app.Capture();
    EXPECT_EQ(At(f, 40, 40), Coral8);
    EXPECT_EQ(At(f, 79, 69), Coral8);
    EXPECT_EQ(At(f, 39, 50), Background);
    EXPECT_EQ(At(f, 80, 50), Background);
    EXPECT_EQ(At(f, 60, 70), Background);
    EXPECT_EQ(At(f, 60, 39), Background);
}

TEST_F(GraphicPixels, OutlineDrawsABorderOfItsColourAroundTheGraphic) {
    GameObject& o = Place("img", 40, 40, 40, 30);
    o.AddComponent<UIImage>().SetColor(Coral);
    auto& outline = o.AddComponent<Outline>();
    outline.SetEffectDistance({3, 3});
    outline.SetEffectColor(RgbaColor(0, 0, 1, 1));
    ASSERT_TRUE(app.Step());
    Image f = app.Capture();
    EXPECT_EQ(At(f, 60, 55), Coral8);
    EXPECT_EQ(At(f, 38, 55), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(At(f, 60, 71), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(At(f, 35, 55), Background);
}

TEST_F(GraphicPixels, RawImageDrawsItsTextureAndSeesAppliedChanges) {
    Texture tex(2, 2, TextureFormat::Rgba32, Rgba8{0, 0, 255, 255});
    tex.SetPixel(0, 1, Rgba8{0, 255, 0, 255}); // bottom-left texel (rows top first)
    tex.SetFilter(TextureFilter::Point);
    tex.Apply();
    auto& raw = Place("raw", 20, 20, 80, 80).AddComponent<RawImage>();
    raw.SetTexture(&tex);
    ASSERT_TRUE(app.Step());
    Image f = app.Capture();
    EXPECT_EQ(At(f, 30, 30), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(At(f, 90, 90), (Rgba8{0, 0, 255, 255}));
    tex.SetPixel(1, 0, Rgba8{255, 0, 0, 255}); // top-right
    tex.Apply();
    ASSERT_TRUE(app.Step());
    EXPECT_EQ(At(app.Capture(), 90, 90), (Rgba8{255, 0, 0, 255}));
}

TEST_F(GraphicPixels, PartOfATextureDrawnOneToOneShowsEveryTexel) {
    // What glyphs in an atlas rely on: a sub-rect of a texture drawn at its own size is an exact
    // copy of its texels (the software renderer needs help for this, see SdlRenderer).
    Texture tex(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            tex.SetPixel(x, y, Rgba8{uint8_t(x * 16), uint8_t(y * 16), 7, 255});
    tex.SetFilter(TextureFilter::Point);
    tex.Apply();
    auto& raw = Place("raw", 30, 30, 8, 8).AddComponent<RawImage>();
    raw.SetTexture(&tex);
    raw.SetUvRect({0.25f, 0.25f, 0.5f, 0.5f}); // texels x 4..11, rows 4..11 (from the top)
    ASSERT_TRUE(app.Step());
    Image f = app.Capture();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(At(f, 30 + x, 37 - y), tex.GetPixel(4 + x, 4 + y)) << x << "," << y;
}

// Textures of different sizes, with kept pixels and generated, uploaded one after another in a
// frame and again after a change: each shows exactly its own texels (the upload's band buffers are
// shared between textures and must never show one texture's texels in another).
TEST_F(GraphicPixels, TexturesUploadedInTurnEachShowTheirOwnTexels) {
    auto pattern = [](int x, int y, int seed) {
        return Rgba8{uint8_t(x * 9 + seed), uint8_t(y * 13 + seed * 3), uint8_t(seed * 40), 255};
    };
    const struct {
        int w, h;
        bool generated;
        TextureFilter filter;
        int x, y; // where it is drawn, one texel per pixel
    } cases[] = {{48, 40, false, TextureFilter::Point, 2, 2},
                 {8, 6, true, TextureFilter::Point, 60, 2},
                 {64, 20, false, TextureFilter::Bilinear, 2, 60},
                 {5, 9, true, TextureFilter::Bilinear, 80, 2},
                 {30, 30, true, TextureFilter::Point, 100, 40}};
    std::vector<std::unique_ptr<Texture>> textures;
    int seed = 1;
    for (const auto& c : cases) {
        const int own = seed++;
        std::unique_ptr<Texture> t;
        if (c.generated) {
            t = std::make_unique<Texture>(c.w, c.h, TextureFormat::Rgba32,
                                          [&pattern, own](Image& rows, int first) {
                                              for (int y = 0; y < rows.Height(); ++y)
                                                  for (int x = 0; x < rows.Width(); ++x)
                                                      rows.SetPixel(x, y, pattern(x, first + y, own));
                                          });
        } else {
            t = std::make_unique<Texture>(c.w, c.h);
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x)
                    t->SetPixel(x, y, pattern(x, y, own));
            t->Apply();
        }
        t->SetFilter(c.filter);
        Place("raw", float(c.x), float(c.y), float(c.w), float(c.h))
            .AddComponent<RawImage>()
            .SetTexture(t.get());
        textures.push_back(std::move(t));
    }
    for (int round = 0; round < 2; ++round) {
        if (round == 1) { // the first texture changes; the others upload again only if they must
            for (int y = 0; y < cases[0].h; ++y)
                for (int x = 0; x < cases[0].w; ++x)
                    textures[0]->SetPixel(x, y, pattern(y, x, 7));
            textures[0]->Apply();
        }
        ASSERT_TRUE(app.Step());
        const Image f = app.Capture();
        for (size_t i = 0; i < std::size(cases); ++i) {
            const auto& c = cases[i];
            int wrong = 0;
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x)
                    wrong += !(At(f, c.x + x, c.y + c.h - 1 - y) == textures[i]->GetPixel(x, y));
            EXPECT_EQ(wrong, 0) << "texture " << i << " round " << round;
        }
    }
}

TEST_F(GraphicPixels, RenderTargetReadBackEqualsTheFrame) {
    Place("a", 10, 10, 60, 40).AddComponent<UIImage>().SetColor(Coral);
    auto& b = Place("b", 50, 30, 60, 60).AddComponent<UIImage>();
    b.SetColor(RgbaColor(0.2f, 0.5f, 0.9f, 0.7f));
    b.SetCornerRadius(12);
    ASSERT_TRUE(app.Step());
    Image frame = app.Capture();
    auto target = Texture::CreateRenderTarget(W, H);
    UIRenderer renderer;
    ASSERT_TRUE(renderer.RenderToTexture(canvas->Object(), *target, RgbaColor::FromBytes(250, 246, 240)));
    ASSERT_EQ(target->Width(), W);
    EXPECT_TRUE(target->Pixels().Pixels() == frame.Pixels());
}

TEST_F(GraphicPixels, FramePngRoundTripKeepsEveryPixel) {
    Place("a", 10, 10, 60, 40).AddComponent<UIImage>().SetColor(Coral);
    ASSERT_TRUE(app.Step());
    Image frame = app.Capture();
    auto png = frame.EncodePng();
    auto back = Image::DecodePng(png.data(), png.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), W);
    EXPECT_TRUE(back->Pixels() == frame.Pixels());
}

TEST_F(GraphicPixels, ReadBackOfARectTakesYUpCoordinates) {
    Place("a", 0, 0, 10, 10).AddComponent<UIImage>().SetColor(Coral);
    ASSERT_TRUE(app.Step());
    Image part;
    ASSERT_TRUE(app.GetApp().GetRenderer().ReadFramePixels({0, 0, 20, 20}, part));
    EXPECT_EQ(part.GetPixel(0, 19), Coral8); // bottom-left of the frame is the last row
    EXPECT_EQ(part.GetPixel(0, 0), Background);
    Cobaltine::LogCapture cap;
    EXPECT_FALSE(app.GetApp().GetRenderer().ReadFramePixels({W - 5, 0, 10, 10}, part));
    EXPECT_TRUE(cap.Contains(Cobaltine::LogLevel::Error, "[SdlRenderer] Read-back rect leaves the frame"));
}
