// The player's comfort settings on the picture: the number size scales the drawn numbers (the same
// numbers show), high contrast strokes every outline in near black and darkens the numbers, and
// the plain settings draw exactly the plain picture.
#include "PicturePreviewFixture.h"
#include "game/GameSettings.h"
#include "levels/LevelSaveData.h"
#include "picture/ColorNumberLayout.h"
#include "picture/ColorNumbersText.h"
#include "picture/PictureArea.h"
#include "picture/PictureCreator.h"
#include "picture/PictureMotionCache.h"
#include "picture/PictureOutline.h"
#include "picture/PicturePreview.h"
#include "picture/PictureScrollArea.h"

#include <gtest/gtest.h>

using namespace PictureTest;
using Engine::Rgba8;
using Engine::UIVertex;

namespace {

// Centre and size of each digit quad (six vertices) of a number stream.
struct Quad {
    float cx, cy, w, h;
};
std::vector<Quad> Quads(const std::vector<UIVertex>& v) {
    std::vector<Quad> q;
    for (size_t i = 0; i + 5 < v.size(); i += 6) {
        const float l = v[i].position.x, r = v[i + 1].position.x, t = v[i].position.y,
                    b = v[i + 2].position.y;
        q.push_back({(l + r) / 2, (t + b) / 2, r - l, t - b});
    }
    return q;
}

int Luminance(Rgba8 c) {
    return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

// The two-region picture, with the settings the game scene has.
struct ComfortFixture : PreviewFixture {
    GameSettings* settings = nullptr;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartApp());
        // The settings exist before the picture, as in the game scene.
        settings = &app->GetScene().CreateObject("settings").AddComponent<GameSettings>();
        BuildPreview("comfort", TwoRegions());
        app->Step(3);
        // Zoomed so that one picture pixel is one screen pixel (the canvas halves the picture).
        auto* surface = app->GetScene().FindComponent<PictureScrollArea>();
        ASSERT_NE(surface, nullptr);
        surface->SetCurrentZoom(2);
        app->Step(3);
    }
    PictureArea& Area() { return preview->Area(); }
    // Pixels of picture rect [x0, x1) x [y0, y1) darker than luminance limit.
    int CountDark(const Engine::Image& frame, int x0, int y0, int x1, int y1, int limit) {
        int n = 0;
        ForEachPixel(frame, x0, y0, x1, y1, [&](Rgba8 p) { n += Luminance(p) < limit; });
        return n;
    }
    // Region B's number ink (white region, number grey): pixels clearly not white.
    int NumberInk(const Engine::Image& frame) { return CountDark(frame, 108, 8, 192, 92, 235); }
};

} // namespace

TEST(ColorNumberLayoutScale, QuadsScaleAboutTheNumberPointAndTheSameNumbersShow) {
    const auto glyphs = DigitStream(12, 9, 19);
    ColorNumberSettings plain;
    plain.minNumberSize = 10;
    plain.maxNumberSize = 60;
    plain.minSizeToShow = 30;
    // A two-digit number at its own size, one clamped to the maximum, one below the show threshold.
    LevelData level("levels/none.txt");
    LevelFileData file;
    file.imageWidth = file.imageHeight = 400;
    file.colors.assign(12, RgbaColor::White());
    file.regions = {NumberRegion(0, 9, 100, 50, 42), NumberRegion(1, 2, 300, 200, 90),
                    NumberRegion(2, 3, 50, 300, 29)};
    level.SetLevelFileData(std::make_unique<LevelFileData>(file));
    std::vector<UIVertex> base;
    ColorNumberLayout::Build(level, glyphs, plain, base);
    const std::vector<Quad> q1 = Quads(base);
    ASSERT_EQ(q1.size(), 3u) << "\"10\" and \"3\"; the third number is below the threshold";

    for (float scale : {0.8f, 1.3f, 2.0f}) {
        ColorNumberSettings s = plain;
        s.sizeScale = scale;
        for (int pass = 0; pass < 2; ++pass) {
            // Build (the whole level) and AddNumber (one region) agree.
            std::vector<UIVertex> out;
            if (pass == 0)
                ColorNumberLayout::Build(level, glyphs, s, out);
            else
                for (const Region& r : file.regions)
                    ColorNumberLayout::AddNumber(r, glyphs, s, out);
            const std::vector<Quad> q = Quads(out);
            ASSERT_EQ(q.size(), q1.size()) << scale << ": the same numbers show";
            for (size_t i = 0; i < q.size(); ++i) {
                EXPECT_NEAR(q[i].w, q1[i].w * scale, 1e-3) << scale << " quad " << i;
                EXPECT_NEAR(q[i].h, q1[i].h * scale, 1e-3) << scale << " quad " << i;
                EXPECT_NEAR(q[i].cy, q1[i].cy, 1e-3) << "centred on the number point's y";
            }
            // Each number stays centred on its number point: "10" spans quads 0 and 1.
            const float left = out[0].position.x, right = out[7].position.x;
            EXPECT_NEAR((left + right) / 2, 100, 1e-3) << scale;
            EXPECT_NEAR(q[2].cx, 300, 1e-3) << scale;
        }
    }
    // Scale 1 is the plain layout, bit for bit.
    ColorNumberSettings one = plain;
    one.sizeScale = 1;
    std::vector<UIVertex> again;
    ColorNumberLayout::Build(level, glyphs, one, again);
    ASSERT_EQ(again.size(), base.size());
    for (size_t i = 0; i < base.size(); ++i) {
        EXPECT_EQ(again[i].position.x, base[i].position.x);
        EXPECT_EQ(again[i].position.y, base[i].position.y);
    }
}

TEST(PictureAreaComfort, NumberSizeSettingsGiveTheirScales) {
    EXPECT_FLOAT_EQ(PictureArea::NumberScaleFor(int(NumberSize::Small)), 0.8f);
    EXPECT_FLOAT_EQ(PictureArea::NumberScaleFor(int(NumberSize::Normal)), 1.0f);
    EXPECT_FLOAT_EQ(PictureArea::NumberScaleFor(int(NumberSize::Large)), 1.3f);
}

TEST_F(ComfortFixture, NumberSizeScalesTheDrawnNumbersAtOnceAndNormalDrawsThePlainFrame) {
    const Engine::Image plain = app->Capture();
    const int plainInk = NumberInk(plain);
    ASSERT_GT(plainInk, 100) << "region B's number is drawn";
    ColorNumbersText* numbers = Area().GetColorNumbersText();
    struct Case {
        NumberSize size;
        float lowRatio, highRatio; // of the ink area to the plain one (about the scale squared)
    } cases[] = {{NumberSize::Large, 1.4f, 2.0f}, {NumberSize::Small, 0.45f, 0.8f}};
    for (const Case& c : cases) {
        const uint64_t version = numbers->MeshVersion();
        settings->Set(Setting::NumberSize, int(c.size));
        app->Step(3);
        EXPECT_EQ(numbers->MeshVersion(), version + 1) << "the number mesh is rebuilt once";
        const float ratio = float(NumberInk(app->Capture())) / float(plainInk);
        EXPECT_GT(ratio, c.lowRatio) << int(c.size);
        EXPECT_LT(ratio, c.highRatio) << int(c.size);
        EXPECT_EQ(Area().NumberScale(), PictureArea::NumberScaleFor(int(c.size)));
    }
    settings->Set(Setting::NumberSize, int(NumberSize::Normal));
    app->Step(3);
    EXPECT_EQ(app->Capture().Pixels(), plain.Pixels()) << "normal numbers are exactly the plain ones";
}

TEST_F(ComfortFixture, HighContrastStrokesTheOutlinesDarkAndOffDrawsThePlainFrame) {
    const Engine::Image plain = app->Capture();
    PictureOutline* outline = Area().GetOutline();
    ASSERT_NE(outline, nullptr);
    EXPECT_FALSE(outline->Enabled()) << "nothing is built for the plain picture";
    // The stroke of this 200 x 100 picture is 2 pixels wide, centred on the region edges: the
    // first pixel column of region A (x 4) and of region B (x 104) turn dark.
    ASSERT_EQ(outline->Width(), 2.0f);
    ASSERT_GT(Luminance(Probe(plain, 4, 50)), 180);
    ASSERT_GT(Luminance(Probe(plain, 104, 50)), 240);
    ASSERT_GT(Luminance(Probe(plain, 106, 50)), 240);
    const int plainDark = CountDark(plain, 0, 0, 200, 100, 60);
    // The darkest pixel of B's number.
    auto darkest = [&](const Engine::Image& frame) {
        int d = 255;
        auto [ax, ay] = Screen(112, 87);
        auto [bx, by] = Screen(187, 12);
        for (int y = ay; y <= by; ++y)
            for (int x = ax; x <= bx; ++x)
                d = std::min(d, Luminance(frame.GetPixel(x, y)));
        return d;
    };

    settings->Set(Setting::HighContrast, 1);
    app->Step(3);
    const Engine::Image high = app->Capture();
    EXPECT_TRUE(outline->Enabled());
    EXPECT_LT(Luminance(Probe(high, 4, 50)), 40) << "the outline reaches into region A";
    EXPECT_LT(Luminance(Probe(high, 104, 50)), 40) << "and into region B";
    EXPECT_GT(Luminance(Probe(high, 106, 50)), 240) << "by half the stroke";
    EXPECT_GT(Luminance(Probe(high, 50, 50)), 180) << "the middle of A is untouched";
    EXPECT_GT(Luminance(Probe(high, 130, 20)), 240) << "the middle of B is untouched";
    EXPECT_GT(CountDark(high, 0, 0, 200, 100, 60), plainDark + 200) << "thicker outlines";
    EXPECT_LT(darkest(high), darkest(plain) - 40) << "darker numbers";

    settings->Set(Setting::HighContrast, 0);
    app->Step(3);
    EXPECT_FALSE(outline->Enabled());
    EXPECT_EQ(app->Capture().Pixels(), plain.Pixels()) << "off draws exactly the plain picture";

    // Colouring changes no boundary: the outline mesh is not built again.
    settings->Set(Setting::HighContrast, 1);
    app->Step(3);
    const int builds = outline->BuildCount();
    preview->SelectColor(0);
    const Vec2 p = preview->PictureToScreen(50, 30); // off the diagonal, which no triangle owns
    app->Tap(p.x, float(app->Height()) - p.y);
    app->Step(3);
    ASSERT_TRUE(preview->Level().LevelSaveData()->coloredRegions.Contains(0));
    EXPECT_EQ(outline->BuildCount(), builds);
    EXPECT_LT(Luminance(Probe(app->Capture(), 4, 50)), 40) << "the stroke stays over the coloured region";
}

TEST(PictureOutlineMesh, StrokesOnlyTheBoundaryEdgesOfEachRegion) {
    LevelFileData file;
    file.imageWidth = file.imageHeight = 100;
    file.colors = {RgbaColor::White()};
    // A square of two triangles: four boundary edges, the shared diagonal is inner.
    file.regions = {RectRegion(0, 0, 10, 10, 50, 50)};
    ASSERT_EQ(file.regions[0].triangles.size(), 6u);
    // A frame (a square with a square hole) of eight triangles: eight boundary edges, eight inner.
    Region ring;
    ring.id = 1;
    ring.bounds = RegionBounds(60, 60, 90, 90);
    ring.points = {{0, 0}, {30, 0}, {30, 30}, {0, 30}, {10, 10}, {20, 10}, {20, 20}, {10, 20}};
    ring.triangles = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    file.regions.push_back(ring);

    Engine::UIMesh mesh;
    const float width = 4;
    PictureOutline::Stroke(file, width, {0, 0}, RgbaColor::Black(), mesh);
    ASSERT_EQ(mesh.vertices.size(), (4u + 8u) * 4u) << "one quad per boundary edge";
    EXPECT_EQ(mesh.indices.size(), (4u + 8u) * 6u);
    // The square's quads stay within half the width of its edges, lengthened by half the width.
    for (size_t v = 0; v < 16; ++v) {
        const Vec3 p = mesh.vertices[v].position;
        EXPECT_GE(p.x, 10 - width / 2 - 1e-3);
        EXPECT_LE(p.x, 50 + width / 2 + 1e-3);
        EXPECT_GE(p.y, 10 - width / 2 - 1e-3);
        EXPECT_LE(p.y, 50 + width / 2 + 1e-3);
        const bool nearVertical = std::min(std::abs(p.x - 10), std::abs(p.x - 50)) <= width / 2 + 1e-3;
        const bool nearHorizontal = std::min(std::abs(p.y - 10), std::abs(p.y - 50)) <= width / 2 + 1e-3;
        EXPECT_TRUE(nearVertical || nearHorizontal)
            << "no quad on the inner diagonal: " << p.x << ", " << p.y;
    }
    // The hole's edges are stroked too: some vertex lies near x 70 (the hole's left side).
    bool holeStroked = false;
    for (size_t v = 16; v < mesh.vertices.size(); ++v)
        holeStroked = holeStroked || std::abs(mesh.vertices[v].position.x - 70) <= width / 2 + 1e-3;
    EXPECT_TRUE(holeStroked);

    EXPECT_FLOAT_EQ(PictureOutline::WidthFor(100, 100), 2.0f);
    EXPECT_FLOAT_EQ(PictureOutline::WidthFor(1024, 700), 4.0f);
    EXPECT_FLOAT_EQ(PictureOutline::WidthFor(2048, 2048), 8.0f);
}

// While a gesture moves the picture the cache is shown in place of the images: the stroke is drawn
// into it, so the outlines stay dark and nothing strokes the picture again every frame.
TEST_F(ComfortFixture, TheMotionCacheCarriesTheHighContrastOutlines) {
    settings->Set(Setting::HighContrast, 1);
    app->Step(PictureMotionCache::IdleFramesBeforeCaching + 5);
    PictureMotionCache& cache = *Area().GetMotionCache();
    PictureOutline& outline = *Area().GetOutline();
    const Vec2 from = preview->PictureToScreen(150, 70);
    const float x = from.x, y = float(app->Height()) - from.y;
    ASSERT_TRUE(app->Press(x, y));
    ASSERT_TRUE(app->Move(x + 20, y));
    ASSERT_TRUE(app->Move(x + 24, y));
    ASSERT_TRUE(cache.Showing()) << "the picture moves";
    EXPECT_FALSE(outline.Object().ActiveInHierarchy()) << "the live stroke is hidden with the images";
    const Engine::Image moving = app->Capture();
    EXPECT_LT(Luminance(Probe(moving, 104, 50)), 60) << "the cached picture has the stroke";
    EXPECT_GT(Luminance(Probe(moving, 130, 20)), 200);
    ASSERT_TRUE(app->Release(x + 24, y));
    app->Step(3);
    EXPECT_FALSE(cache.Showing());
    EXPECT_TRUE(outline.Object().ActiveInHierarchy());
    EXPECT_LT(Luminance(Probe(app->Capture(), 104, 50)), 40);
}
