// Palettes a player can read: the compiler merges colours closer than delta E 8 and keeps every
// colour at least delta E 5 from the white of uncoloured regions, tinting near-whites.
#include "CompilerTestPictures.h"

#include "authoring/LevelAssembler.h"
#include "authoring/LevelCompiler.h"
#include "authoring/TextureUtilities.h"
#include "levels/LevelChecks.h"
#include "levels/PaletteSpacing.h"

#include <gtest/gtest.h>

using Authoring::CompileOptions;
using Cobaltine::RgbaColor;
using Cobaltine::Tintwork::PaletteSpacing;

TEST(PaletteSpacing, DeltaEIsThePaletteToolsDistanceOfTheStoredColours) {
    const RgbaColor colours[] = {RgbaColor(1, 1, 1, 1),
                                 RgbaColor(0, 0, 0, 1),
                                 RgbaColor(1, 0, 0, 1),
                                 RgbaColor::FromBytes(250, 245, 235),
                                 RgbaColor::FromBytes(60, 110, 200),
                                 RgbaColor::FromBytes(12, 200, 90)};
    for (const RgbaColor& a : colours)
        for (const RgbaColor& b : colours)
            EXPECT_NEAR(PaletteSpacing::DeltaE(a, b), TextureUtilities::GetColorDiff(a, b), 1e-3f);
    // Rounded to whole channels as the level file stores them.
    EXPECT_EQ(PaletteSpacing::Stored(RgbaColor(0.5f, 0.2f, 1.3f, 0.5f)), RgbaColor::FromBytes(128, 51, 255));
}

TEST(PaletteSpacing, NearWhitesMoveJustPastTheWhiteDistance) {
    struct Case {
        RgbaColor colour;
        bool moves;
    } cases[] = {
        {RgbaColor(1, 1, 1, 1), true},
        {RgbaColor::FromBytes(250, 250, 250), true},
        {RgbaColor::FromBytes(252, 248, 240), true},
        {RgbaColor::FromBytes(240, 200, 120), false},
        {RgbaColor::FromBytes(20, 20, 20), false},
    };
    for (const Case& c : cases) {
        const RgbaColor moved = PaletteSpacing::AwayFromWhite(c.colour);
        const float fromWhite = PaletteSpacing::DeltaE(moved, RgbaColor(1, 1, 1, 1));
        EXPECT_GE(fromWhite, PaletteSpacing::MinWhiteDistance) << c.colour.r << "," << c.colour.g;
        if (c.moves) {
            // Slightly: still whiter than any other colour a picture would use.
            EXPECT_LT(fromWhite, PaletteSpacing::MinWhiteDistance + 1.5f);
            EXPECT_LT(PaletteSpacing::DeltaE(moved, c.colour), 7.0f);
        } else {
            EXPECT_EQ(moved, PaletteSpacing::Stored(c.colour));
        }
    }
}

TEST(PaletteSpacing, TheCompilerMergesColoursAPlayerCannotTellApart) {
    // White and cream discs, two blues a touch apart, a red box and a pale blue background.
    CompilerTest::Picture p{240, 160, {215, 230, 242, 255}, {}};
    using Kind = CompilerTest::Shape::Kind;
    p.shapes.push_back({Kind::Disc, {40, 40, 25, 0, 0, 0}, {255, 255, 255, 255}});
    p.shapes.push_back({Kind::Disc, {110, 40, 25, 0, 0, 0}, {250, 246, 236, 255}});
    p.shapes.push_back({Kind::Disc, {40, 115, 25, 0, 0, 0}, {60, 110, 200, 255}});
    p.shapes.push_back({Kind::Disc, {110, 115, 25, 0, 0, 0}, {66, 104, 196, 255}});
    p.shapes.push_back({Kind::Box, {160, 30, 220, 130, 0, 0}, {220, 40, 40, 255}});
    CompileOptions options;
    options.size = 0;
    // Even when the art's colours are kept apart at the seed stage, the palette is spaced.
    for (float mergeDelta : {3.0f, 8.0f}) {
        options.mergeDelta = mergeDelta;
        std::string error;
        const auto level = Authoring::LevelCompiler(options).CompileImage(p.Draw(true), error);
        ASSERT_TRUE(level) << error;
        const auto& data = level->level;
        EXPECT_TRUE(PaletteSpacing::Check(data.colors).empty()) << "merge delta " << mergeDelta;
        EXPECT_TRUE(Cobaltine::Tintwork::LevelChecks::Run(data).Sound())
            << Cobaltine::Tintwork::LevelChecks::Run(data).Summary();
        // Background, white (with cream), blue (both), red.
        EXPECT_EQ(data.colors.size(), 4u) << "merge delta " << mergeDelta;
        ASSERT_EQ(data.regions.size(), 6u);
        // The regions under the two white discs share one colour, as do the blue ones.
        const auto colourAt = [&](int x, int row) {
            for (const auto& r : data.regions)
                if (Cobaltine::Tintwork::LevelChecks::IsPixelInRegion(r, x, p.height - 1 - row))
                    return r.colorIndex;
            return -1;
        };
        EXPECT_EQ(colourAt(40, 40), colourAt(110, 40));
        EXPECT_EQ(colourAt(40, 115), colourAt(110, 115));
        EXPECT_NE(colourAt(40, 40), colourAt(40, 115));
        const RgbaColor white = data.colors[size_t(colourAt(40, 40))];
        EXPECT_GE(PaletteSpacing::DeltaE(white, RgbaColor(1, 1, 1, 1)), PaletteSpacing::MinWhiteDistance);
        EXPECT_LT(PaletteSpacing::DeltaE(white, RgbaColor(1, 1, 1, 1)), 8.0f);
    }
}

TEST(LevelAssembler, ARegionNoTapCanReachIsDroppedAndANumberOverANeighbourMoves) {
    using namespace Cobaltine::Tintwork;
    Authoring::CompiledLevel level;
    auto& data = level.level;
    data.imageWidth = 9;
    data.imageHeight = 4;
    data.colors = {RgbaColor(1, 0, 0, 1), RgbaColor(0, 0, 1, 1), RgbaColor(0, 0.6f, 0, 1)};
    Region square;
    square.bounds = RegionBounds(0, 0, 3, 3);
    square.numberX = 2;
    square.numberY = 1;
    square.points = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    square.triangles = {0, 1, 2, 0, 2, 3};
    Region covered = square, shifted = square;
    covered.colorIndex = 1; // lies under region 0 everywhere
    // One pixel right of region 0: its own pixels are column 4 and those on region 0's diagonal,
    // such as (2, 2), the nearest to its number (2, 1), which region 0 takes.
    shifted.colorIndex = 2;
    shifted.bounds = RegionBounds(1, 0, 4, 3);
    data.regions = {square, covered, shifted};
    for (int i = 0; i < 3; ++i) {
        data.regions[size_t(i)].id = i;
        level.regionInfo.push_back({i, i, 2.0});
    }
    level.paletteClass = {0, 1, 2};
    EXPECT_EQ(Authoring::LevelAssembler::KeepTappable(level), 1);
    ASSERT_EQ(data.regions.size(), 2u);
    EXPECT_EQ(data.colors, (std::vector<RgbaColor>{RgbaColor(1, 0, 0, 1), RgbaColor(0, 0.6f, 0, 1)}));
    EXPECT_EQ(data.regions[1].id, 1);
    EXPECT_EQ(data.regions[1].colorIndex, 1);
    EXPECT_EQ(data.regions[1].numberX, 2);
    EXPECT_EQ(data.regions[1].numberY, 2);
    EXPECT_EQ(level.paletteClass, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(level.regionInfo.size(), 2u);
    EXPECT_TRUE(LevelChecks::Run(data).Sound()) << LevelChecks::Run(data).Summary();
}
