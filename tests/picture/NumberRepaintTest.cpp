// A tap takes the coloured region's number out of the number mesh in place, and a shaking number
// is hidden and shown again in place: the mesh is not rebuilt, and it draws exactly the numbers a
// rebuild draws, triangle for triangle and pixel for pixel in the frame.
#include "PicturePreviewFixture.h"
#include "engine/gfx/Text.h"
#include "game/GameManager.h"
#include "picture/ColorNumberLayout.h"
#include "picture/ColorNumbersText.h"
#include "picture/PictureArea.h"
#include "picture/PictureScrollArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <tuple>

using namespace PictureTest;

namespace {

// A 600 x 400 picture of 24 rectangles in four rows, colours 0 to 11 (so "10" to "12" have two
// digits), one region never coloured. At the fitting zoom only numbers of 60 pixels and more show:
// every fourth region's is smaller.
LevelFileData Grid() {
    LevelFileData file;
    file.imageWidth = 600;
    file.imageHeight = 400;
    for (int c = 0; c < 12; ++c)
        file.colors.push_back(RgbaColor::FromBytes(40 + 15 * c, 200 - 10 * c, 120));
    for (int i = 0; i < 24; ++i) {
        const int x = (i % 6) * 100, y = (i / 6) * 100;
        Region r = RectRegion(i, i == 5 ? -1 : i % 12, x + 3, y + 3, x + 97, y + 97);
        r.numberSize = i % 4 == 0 ? 40 : 60 + i;
        file.regions.push_back(std::move(r));
    }
    return file;
}

struct NumberRepaint : PreviewFixture {
    ColorNumbersText* numbers = nullptr;
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartApp());
        BuildPreview("grid", Grid());
        app->Step(3);
        numbers = preview->Area().GetColorNumbersText();
    }
    const Region& RegionAt(int i) {
        return GameManager::Instance()->ActiveLevelData()->LevelFileData()->regions[size_t(i)];
    }
    // A tap inside region i (off the diagonal its two triangles share) with its colour selected, as
    // the player makes it.
    void Tap(int i) {
        const Region& r = RegionAt(i);
        preview->SelectColor(r.colorIndex);
        app->Step(1);
        auto [sx, sy] = Screen(r.bounds.minX + 30, r.bounds.minY + 10);
        app->Tap(float(sx) + 0.5f, float(sy) + 0.5f);
        app->Step(1);
    }
    // The mesh a rebuild makes now, built beside the label's own: every shown number but the
    // hidden one, each glyph quad's two triangles.
    std::vector<Triangle> Rebuilt() {
        LevelData& level = *GameManager::Instance()->ActiveLevelData();
        std::vector<Engine::UIVertex> stream;
        std::vector<NumberRun> runs;
        ColorNumberLayout::Build(level, numbers->GlyphStream(), numbers->Settings(), stream, &runs);
        Engine::UIMesh mesh;
        for (size_t k = 0; k < runs.size(); ++k) {
            const size_t to = k + 1 < runs.size() ? runs[k + 1].firstVertex : stream.size();
            if (int(runs[k].region) != numbers->HiddenRegion())
                Engine::Text::MeshFromStream(
                    std::span(stream).subspan(runs[k].firstVertex, to - runs[k].firstVertex), mesh);
        }
        return DrawnTriangles(mesh);
    }
    // The frame now, and the frame after the label is rebuilt from scratch: the same pixels.
    void ExpectFrameAsRebuilt(const char* what) {
        const Engine::Image inPlace = app->Capture();
        numbers->SetVerticesDirty();
        app->Step(1);
        EXPECT_EQ(inPlace.Pixels(), app->Capture().Pixels()) << what;
    }
};

} // namespace

TEST_F(NumberRepaint, TapsLeaveTheRebuiltMeshAndDrawWhatARebuildDraws) {
    const std::vector<Triangle> before = DrawnTriangles(numbers->Mesh());
    ASSERT_EQ(before, Rebuilt());
    ASSERT_GT(before.size(), 8u) << "numbers show";
    const uint64_t build = numbers->MeshBuildVersion();
    struct Case {
        const char* what;
        int region;
    } cases[] = {
        {"a one-digit number", 1},           {"a two-digit number", 10}, {"a number too small to show", 0},
        {"the first number of the mesh", 3}, {"the last region", 23},    {"a number next to one tapped", 2},
    };
    size_t drawn = before.size(), shownTaps = 0;
    for (const Case& c : cases) {
        // Shown when its clamped size reaches the threshold of this zoom.
        const ColorNumberSettings& s = numbers->Settings();
        const float size = std::clamp(float(RegionAt(c.region).numberSize), s.minNumberSize, s.maxNumberSize);
        const bool shown = size >= s.minSizeToShow;
        shownTaps += shown;
        const uint64_t version = numbers->MeshVersion();
        Tap(c.region);
        ASSERT_TRUE(
            GameManager::Instance()->ActiveLevelData()->LevelSaveData()->coloredRegions.Contains(c.region))
            << c.what;
        const std::vector<Triangle> now = DrawnTriangles(numbers->Mesh());
        EXPECT_EQ(numbers->MeshBuildVersion(), build) << c.what << ": the number mesh was rebuilt";
        EXPECT_EQ(numbers->MeshVersion() != version, shown) << c.what << ": edited only when shown";
        EXPECT_EQ(now, Rebuilt()) << c.what;
        EXPECT_EQ(drawn - now.size(),
                  shown ? 2 * std::to_string(RegionAt(c.region).colorIndex + 1).size() : 0)
            << c.what << ": two triangles per digit leave";
        drawn = now.size();
    }
    EXPECT_GT(shownTaps, 2u) << "the cases tap shown numbers";
    EXPECT_LT(shownTaps, std::size(cases)) << "and one too small to show";
    ExpectFrameAsRebuilt("after the taps");
}

TEST_F(NumberRepaint, AShakingNumberIsHiddenAndShownInPlace) {
    numbers->Mesh();
    const uint64_t build = numbers->MeshBuildVersion();
    struct Step {
        const char* what;
        int hide; // the hidden region after the step; -1: none
        int tap;  // a region tapped in the step; -1: none
    } steps[] = {
        {"a number hidden", 2, -1},
        {"another hidden instead", 6, -1},
        {"a tap elsewhere while one is hidden", 6, 9},
        {"the hidden one shown again", -1, -1},
        {"a number hidden, then tapped", 7, 7},
        {"the tapped number is not shown again", -1, -1},
        {"a number too small to show, hidden", 0, -1},
        {"none hidden", -1, -1},
    };
    for (const Step& s : steps) {
        numbers->SetHiddenRegion(s.hide);
        if (s.tap >= 0)
            Tap(s.tap);
        app->Step(1);
        EXPECT_EQ(numbers->MeshBuildVersion(), build) << s.what << ": the number mesh was rebuilt";
        EXPECT_EQ(DrawnTriangles(numbers->Mesh()), Rebuilt()) << s.what;
    }
    numbers->SetHiddenRegion(14);
    app->Step(1);
    ExpectFrameAsRebuilt("a number hidden after taps");
    // What needs a rebuild still gets one: a zoom step that shows other numbers.
    auto* surface = app->GetScene().FindComponent<PictureScrollArea>();
    surface->SetCurrentZoom(surface->MaxZoom());
    app->Step(2);
    EXPECT_NE(numbers->MeshBuildVersion(), build) << "the zoom shows more numbers";
    EXPECT_EQ(DrawnTriangles(numbers->Mesh()), Rebuilt()) << "zoomed in";
}
