/*
 * Lays out region numbers from hand-made digit glyphs and checks the vertices that come out. A
 * glyph stream holds six vertices per digit, digit 0 first, and a number of n digits is written as
 * 6n vertices, leftmost digit first. AddNumber appends one region's number to the list it is
 * given, while Build replaces the list with the numbers of a whole level. The single-number tests
 * pin down the arithmetic, and the last test holds Build to the same result.
 */
#include "picture/ColorNumberLayout.h"

#include "PictureFixture.h"

#include <gtest/gtest.h>

#include <random>

using namespace PictureTest;
using Engine::UIVertex;

namespace {
// Digit d spans x 12d .. 12d + 9 (w = 10) and y 0 .. 19 (h = 20).
std::vector<UIVertex> DigitStream() {
    // 9 and 19 are differences of coordinates; the layout counts one more, which makes a digit 10
    // x 20.
    return PictureTest::DigitStream(12, 9, 19);
}

// first is the index of a quad's first vertex, a multiple of 6.
float MinX(const std::vector<UIVertex>& v, size_t first) {
    return std::min({v[first].position.x, v[first + 4].position.x});
}
float MaxX(const std::vector<UIVertex>& v, size_t first) {
    return v[first + 1].position.x;
}
} // namespace

TEST(ColorNumberLayout, DigitsAreLeastSignificantFirst) {
    // Zero still has one digit, while a negative value has none. 305 comes apart from the low end
    // as 5, 0, 3, so the layout has to reverse the order to write from left to right.
    EXPECT_EQ(ColorNumberLayout::GetDigits(0), (std::vector<int>{0}));
    EXPECT_EQ(ColorNumberLayout::GetDigits(7), (std::vector<int>{7}));
    EXPECT_EQ(ColorNumberLayout::GetDigits(10), (std::vector<int>{0, 1}));
    EXPECT_EQ(ColorNumberLayout::GetDigits(305), (std::vector<int>{5, 0, 3}));
    EXPECT_TRUE(ColorNumberLayout::GetDigits(-4).empty());
}

TEST(ColorNumberLayout, ColourIndexNineShowsOneLeftOfZeroCentredOnTheNumberPoint) {
    const auto glyphs = DigitStream();
    ColorNumberSettings s;
    s.minNumberSize = 1;
    std::vector<UIVertex> out;
    // Colour index 9 is shown as 9 + 1 = 10. In this stream a glyph's uv.x equals its digit, which
    // tells the quads apart below.
    ColorNumberLayout::AddNumber(NumberRegion(0, 9, 100, 50, 42), glyphs, s, out);
    ASSERT_EQ(out.size(), 12u);
    EXPECT_EQ(out[0].uv.x, 1) << "most significant digit first";
    EXPECT_EQ(out[6].uv.x, 0);
    // W = 10 + 10, H = 20: the larger side 20 fits 42 pixels, s = 2.1.
    const float left = MinX(out, 0), right = MaxX(out, 6);
    EXPECT_NEAR(right - left, 42, 1e-3);
    EXPECT_NEAR((left + right) / 2, 100, 1e-3);
    // The digits touch: at 10 x 2.1 = 21 pixels each, 1 spans 79 to 100 and 0 spans 100 to 121, so
    // the comparison needs a tolerance.
    EXPECT_LT(MaxX(out, 0), MinX(out, 6) + 1e-3) << "1 is left of 0";
    // Each digit centred vertically on numberY by its own height.
    EXPECT_NEAR(out[0].position.y, 50 + 21, 1e-3);
    EXPECT_NEAR(out[2].position.y, 50 - 21, 1e-3);
    EXPECT_EQ(out[0].position.z, 0.5f) << "z, colour and uv come from the glyph";
}

TEST(ColorNumberLayout, SizeIsClampedAndHiddenBelowTheShowThreshold) {
    const auto glyphs = DigitStream();
    struct Case {
        const char* name;
        int numberSize;
        float minSize, maxSize, minToShow;
        float expectedHeight; // 0: not drawn
    } cases[] = {
        {"single digit, padding 0: the larger side (h + 1 = 20) is the size", 30, 10, 100, 0, 30},
        {"below the minimum: drawn at the minimum", 4, 10, 100, 0, 10},
        {"above the maximum: drawn at the maximum", 500, 10, 100, 0, 100},
        {"clamped size under the threshold: hidden", 30, 10, 100, 31, 0},
        {"threshold above the maximum hides every number", 500, 10, 100, 101, 0},
    };
    for (const Case& c : cases) {
        ColorNumberSettings s;
        s.minNumberSize = c.minSize;
        s.maxNumberSize = c.maxSize;
        s.minSizeToShow = c.minToShow;
        std::vector<UIVertex> out;
        // Colour index 2 is the single digit 3, a box of 10 x 20, so its height becomes the
        // clamped size: 30 gives a scale of 1.5. The clamp comes before the threshold: 500 is
        // first cut to 100 and then fails a threshold of 101.
        ColorNumberLayout::AddNumber(NumberRegion(0, 2, 0, 0, c.numberSize), glyphs, s, out);
        if (c.expectedHeight == 0) {
            EXPECT_TRUE(out.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(out.size(), 6u) << c.name;
        EXPECT_NEAR(out[0].position.y - out[2].position.y, c.expectedHeight, 1e-3) << c.name;
    }
}

TEST(ColorNumberLayout, PaddingAndSpacingAreGlyphUnitsInsideTheFittedBox) {
    const auto glyphs = DigitStream();
    ColorNumberSettings s;
    s.minNumberSize = 1;
    s.padding = 5;
    s.letterSpacing = 4;
    std::vector<UIVertex> out;
    // "12": W = 10 + 10 + 4 = 24, padded 34 x 30; s = 68 / 34 = 2.
    ColorNumberLayout::AddNumber(NumberRegion(0, 11, 0, 0, 68), glyphs, s, out);
    ASSERT_EQ(out.size(), 12u);
    // Padding is counted on both sides and spacing once between the two digits. The digits span 48
    // of the 68 pixels, which leaves 5 x 2 = 10 on either side.
    EXPECT_NEAR(MaxX(out, 6) - MinX(out, 0), 2 * 24, 1e-3);
    EXPECT_NEAR(MinX(out, 6) - MaxX(out, 0), 2 * 4, 1e-3);
    EXPECT_NEAR(out[0].position.y - out[2].position.y, 2 * 20, 1e-3);
}

TEST(ColorNumberLayout, OnlyUncolouredRegionsWithAColourGetNumbers) {
    ResourceRoot resources;
    LevelFileData file;
    file.imageWidth = file.imageHeight = 10;
    file.colors = {RgbaColor(1, 0, 0)};
    file.regions = {NumberRegion(0, 0, 2, 2, 20), NumberRegion(1, -1, 5, 5, 20),
                    NumberRegion(2, 0, 8, 8, 20)};
    auto level = resources.Level("numbers", std::move(file));
    ColorNumberSettings s;
    std::vector<UIVertex> out;
    ColorNumberLayout::Build(*level, DigitStream(), s, out);
    EXPECT_EQ(out.size(), 12u);
    // Regions are marked by id, not by colour: region 2 shares colour 0 and keeps its number,
    // recognised by its centre at x = 8.
    level->LevelSaveData()->coloredRegions.Add(0);
    out.clear();
    ColorNumberLayout::Build(*level, DigitStream(), s, out);
    ASSERT_EQ(out.size(), 6u);
    EXPECT_NEAR((MinX(out, 0) + MaxX(out, 0)) / 2, 8, 1e-3);
    level->LevelSaveData()->coloredRegions.Add(2);
    out.clear();
    ColorNumberLayout::Build(*level, DigitStream(), s, out);
    EXPECT_TRUE(out.empty());
}

TEST(ColorNumberLayout, BuildIsAddNumberForEveryUncolouredRegion) {
    // The whole-level build takes shortcuts (digit boxes measured once, a flag per region instead
    // of a set lookup); it must write exactly what AddNumber writes region by region.
    ResourceRoot resources;
    std::mt19937 rng(11);
    struct Case {
        ColorNumberSettings settings;
        size_t glyphs; // 60 for all ten digits; fewer leaves the high digits out
    } cases[] = {
        {{0, 100, 10, 0, 0}, 60},  {{3, 60, 8, 2, 12}, 60},  {{-1.5f, 40, 40, 0, 0}, 60},
        {{0, 100, 10, 4, 30}, 60}, {{0, 100, 10, 0, 0}, 30}, {{2, 80, 5, 1, 200}, 60},
    };
    for (const Case& c : cases) {
        LevelFileData file;
        file.imageWidth = file.imageHeight = 500;
        file.colors.resize(150, RgbaColor(1, 0, 0));
        // Both ends are included: -1 is a region without a colour, and 149, the last of the 150
        // colours, gives the three-digit number 150.
        std::uniform_int_distribution<int> colour(-1, 149), pos(0, 499), size(0, 120);
        for (int i = 0; i < 300; ++i) {
            Region r = NumberRegion(i, colour(rng), pos(rng), pos(rng), size(rng));
            file.regions.push_back(std::move(r));
        }
        auto level = resources.Level("numbers", std::move(file));
        for (int i = 0; i < 300; i += 3)
            level->LevelSaveData()->coloredRegions.Add(i);
        std::vector<UIVertex> glyphs = DigitStream();
        // 30 vertices keep the digits 0 to 4, so both ways of building have to treat a missing
        // glyph alike.
        glyphs.resize(c.glyphs);
        std::vector<UIVertex> built, expected;
        ColorNumberLayout::Build(*level, glyphs, c.settings, built);
        // The vertices are compared by index, so Build must also keep the order of the regions.
        for (const Region& r : level->LevelFileData()->regions)
            if (r.colorIndex >= 0 && !level->LevelSaveData()->coloredRegions.Contains(r.id))
                ColorNumberLayout::AddNumber(r, glyphs, c.settings, expected);
        // A buffer kept from an earlier build, longer or shorter, is overwritten to the same.
        std::vector<UIVertex> longer(expected.size() * 2 + 7,
                                     UIVertex{{-5, -5, 0}, RgbaColor::Black(), {0.5f, 0.5f}});
        std::vector<UIVertex> shorter(1, longer[0]);
        ColorNumberLayout::Build(*level, glyphs, c.settings, longer);
        ColorNumberLayout::Build(*level, glyphs, c.settings, shorter);
        for (const auto* out : {&built, &longer, &shorter}) {
            ASSERT_EQ(out->size(), expected.size()) << "min size " << c.settings.minSizeToShow;
            for (size_t i = 0; i < out->size(); ++i) {
                ASSERT_EQ((*out)[i].position, expected[i].position) << i;
                ASSERT_EQ((*out)[i].uv, expected[i].uv) << i;
                ASSERT_EQ((*out)[i].color, expected[i].color) << i;
            }
        }
        // Without this check, a case that draws nothing by mistake would pass by comparing empty
        // lists.
        EXPECT_FALSE(built.empty() && c.settings.minSizeToShow < 100) << "the case must draw numbers";
    }
}
