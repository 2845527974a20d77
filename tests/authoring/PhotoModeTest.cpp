// Photo mode: a photograph reduced to a few flat colours with lines between them, then compiled.
#include "TestPhoto.h"

#include "authoring/LevelCompiler.h"
#include "authoring/PhotoQuantizer.h"
#include "authoring/RegionSegmenter.h"
#include "common/Log.h"
#include "levels/LevelChecks.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Authoring::PhotoQuantizer;
using Authoring::PhotoSettings;

uint32_t Rgb(Engine::Rgba8 p) {
    return uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
}

std::set<uint32_t> OpaqueColours(const Engine::Image& image) {
    std::set<uint32_t> out;
    for (const Engine::Rgba8& p : image.Pixels())
        if (p.a >= 128)
            out.insert(Rgb(p));
    return out;
}

class PaletteSizes : public ::testing::TestWithParam<int> {};

TEST_P(PaletteSizes, AGradientPhotoBecomesAtMostThatManyFlatColoursAndTheOutline) {
    const Engine::Image photo = PhotoTest::GradientPhoto(320, 240);
    ASSERT_GT(PhotoQuantizer::CountColors(photo, 100000), PhotoQuantizer::PhotoColorCount);
    PhotoSettings settings;
    settings.colors = GetParam();
    const auto result = PhotoQuantizer::Quantize(photo, settings);
    EXPECT_EQ(result.image.Width(), 320);
    EXPECT_EQ(result.image.Height(), 240);
    std::set<uint32_t> expected(result.palette.begin(), result.palette.end());
    expected.insert(result.outlineColor);
    EXPECT_EQ(OpaqueColours(result.image), expected);
    EXPECT_LE(result.palette.size(), size_t(GetParam()));
    // Small-area merging may take colours away, but most of them fill areas of their own.
    EXPECT_GE(result.palette.size(), size_t(GetParam()) / 2);
}
INSTANTIATE_TEST_SUITE_P(PhotoMode, PaletteSizes, ::testing::Values(12, 24, 36));

// Two flat halves sprinkled with single pixels of random colours: the specks vanish (smoothing,
// the mode filter and the merging of small areas) and one line separates the halves.
TEST(PhotoMode, SpecksVanishAndOneLineSeparatesTwoHalves) {
    const int w = 120, h = 80;
    Engine::Image photo(w, h);
    uint32_t state = 99u;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            Engine::Rgba8 p = x < w / 2 ? Engine::Rgba8{220, 60, 50, 255} : Engine::Rgba8{60, 90, 210, 255};
            if ((state >> 20) % 29 == 0)
                p = {uint8_t(state >> 8), uint8_t(state >> 16), uint8_t(state >> 24), 255};
            photo.SetPixel(x, y, p);
        }
    PhotoSettings settings;
    settings.colors = 12;
    const auto result = PhotoQuantizer::Quantize(photo, settings);
    EXPECT_EQ(result.palette.size(), 2u);
    for (int y = 0; y < h; ++y) {
        int lines = 0;
        for (int x = 0; x < w; ++x)
            if (Rgb(result.image.GetPixel(x, y)) == result.outlineColor) {
                ++lines;
                EXPECT_NEAR(x, w / 2, 2) << "row " << y;
            }
        EXPECT_EQ(lines, 2) << "row " << y;
    }
    // The halves keep colours near their own: red stays red, blue stays blue.
    const Engine::Rgba8 left = result.image.GetPixel(10, 40), right = result.image.GetPixel(110, 40);
    EXPECT_GT(left.r, left.b);
    EXPECT_GT(right.b, right.r);
}

// The smoothing keeps edges where they are: a disc's outline stays on its boundary.
TEST(PhotoMode, TheLineFollowsAnEdgeOfThePhoto) {
    const Engine::Image photo = PhotoTest::GradientPhoto(320, 240);
    const auto result = PhotoQuantizer::Quantize(photo, {});
    // Disc 1 of the generated photo: centre (96, 96), radius 43.2; scan its middle row.
    const int row = 96;
    for (const double edge : {96 - 43.2, 96 + 43.2}) {
        bool found = false;
        for (int x = int(edge) - 3; x <= int(edge) + 3; ++x)
            found = found || Rgb(result.image.GetPixel(x, row)) == result.outlineColor;
        EXPECT_TRUE(found) << "no line near x = " << edge;
    }
    // Inside the disc, away from its edge, no line (its shading is one or two colours).
    int inside = 0;
    for (int x = 80; x <= 112; ++x)
        inside += Rgb(result.image.GetPixel(x, row)) == result.outlineColor;
    EXPECT_LE(inside, 4);
}

TEST(PhotoMode, TransparencyStaysTransparentWithoutALineAgainstIt) {
    Engine::Image photo = PhotoTest::GradientPhoto(160, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 50; ++x)
            photo.SetPixel(x, y, {0, 0, 0, 0});
    const auto result = PhotoQuantizer::Quantize(photo, {});
    // A line against transparency would fill the whole first opaque column; only the lines
    // between colour bands of the sky cross it.
    int lineRows = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 50; ++x)
            ASSERT_LT(result.image.GetPixel(x, y).a, 128) << x << "," << y;
        lineRows += Rgb(result.image.GetPixel(50, y)) == result.outlineColor;
    }
    EXPECT_LT(lineRows, 24);
}

TEST(PhotoMode, APhotoIsScaledToTheLevelSizeFirst) {
    const Engine::Image photo = PhotoTest::GradientPhoto(800, 600);
    PhotoSettings settings;
    settings.longestSide = 400;
    const auto result = PhotoQuantizer::Quantize(photo, settings);
    EXPECT_EQ(result.image.Width(), 400);
    EXPECT_EQ(result.image.Height(), 300);
}

TEST(PhotoMode, ThePhotoCompilesToASoundLevelOfAtMostNColours) {
    Authoring::CompileOptions options;
    options.size = 480;
    options.photoColors = 24;
    const Authoring::LevelCompiler compiler(options);
    const std::vector<uint8_t> png = PhotoTest::GradientPhoto(640, 480).EncodePng();
    std::string error;
    auto level = compiler.Compile(png.data(), png.size(), error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->level.imageWidth, 480);
    EXPECT_LE(level->level.colors.size(), 24u);
    EXPECT_GE(level->level.colors.size(), 6u);
    EXPECT_GE(level->level.regions.size(), 10u);
    const auto checks = Cobaltine::Tintwork::LevelChecks::Run(level->level);
    EXPECT_TRUE(checks.Sound()) << checks.Summary();
    // The same photo gives the same level.
    auto again = compiler.Compile(png.data(), png.size(), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->level.regions.size(), level->level.regions.size());
    EXPECT_EQ(again->level.colors.size(), level->level.colors.size());
}

} // namespace
