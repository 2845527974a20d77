// Art drawn on a transparent background: the transparent areas become regions not to be coloured
// (colour index -1, drawn white), after the colourable regions, so the black field behind the
// picture never shows through them and a tap never goes to them.
#include "authoring/CompileReport.h"
#include "authoring/LevelCompiler.h"
#include "levels/LevelChecks.h"

#include <gtest/gtest.h>

#include <string>

using Cobaltine::Tintwork::LevelChecks;
using Cobaltine::Tintwork::Region;

namespace {

// An orange disc with two white eyes on no background, and a transparent hole through the disc.
const char TransparentArt[] =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 256 256' width='256' height='256'>"
    "<path fill-rule='evenodd' fill='#e8a33d' stroke='#222222' stroke-width='3' "
    "d='M128 28 A100 100 0 1 1 127.9 28 Z M128 170 A22 22 0 1 0 128.1 170 Z'/>"
    "<circle cx='95' cy='110' r='18' fill='#4a90d9' stroke='#222222' stroke-width='3'/>"
    "<circle cx='161' cy='110' r='18' fill='#4a90d9' stroke='#222222' stroke-width='3'/>"
    "</svg>";

int RegionAt(const Cobaltine::Tintwork::LevelFileData& data, int x, int y) {
    for (const Region& r : data.regions)
        if (LevelChecks::IsPixelInRegion(r, x, y))
            return r.id;
    return -1;
}

} // namespace

TEST(TransparentArt, TransparentAreasAreRegionsNotToBeColouredAfterTheOthers) {
    Authoring::CompileOptions options;
    options.size = 256;
    std::string error;
    const std::string svg = TransparentArt;
    const auto level = Authoring::LevelCompiler(options).Compile(reinterpret_cast<const uint8_t*>(svg.data()),
                                                                 svg.size(), error);
    ASSERT_TRUE(level) << error;
    const auto& data = level->level;
    EXPECT_TRUE(LevelChecks::Run(data).Sound()) << LevelChecks::Run(data).Summary();
    // The disc and the two eyes to colour; the field around the disc and the hole through it.
    int colourable = 0, uncoloured = 0;
    bool uncolouredSeen = false;
    for (const Region& r : data.regions) {
        if (r.colorIndex < 0) {
            ++uncoloured;
            uncolouredSeen = true;
        } else {
            ++colourable;
            EXPECT_FALSE(uncolouredSeen) << "region " << r.id << " comes after a transparent region";
        }
    }
    EXPECT_EQ(colourable, 3);
    EXPECT_EQ(uncoloured, 2);
    EXPECT_EQ(level->transparentRegions, 2);
    EXPECT_EQ(data.colors.size(), 2u);
    // Corners of the picture and the centre of the hole (y up: row 170 + 22 is y 63) lie in an
    // uncoloured region; the disc's body in a coloured one.
    for (auto [x, y] : {std::pair{2, 2}, {253, 2}, {2, 253}, {253, 253}, {128, 64}}) {
        const int r = RegionAt(data, x, y);
        ASSERT_GE(r, 0) << x << "," << y;
        EXPECT_LT(data.regions[size_t(r)].colorIndex, 0) << x << "," << y;
    }
    const int body = RegionAt(data, 128, 200);
    ASSERT_GE(body, 0);
    EXPECT_GE(data.regions[size_t(body)].colorIndex, 0);
    const auto figures = Authoring::CompileReport::Measure(*level);
    EXPECT_EQ(figures.regionsBelowTappable, 0);
    EXPECT_EQ(figures.numbersOutside, 0);
    EXPECT_NE(Authoring::CompileReport::Format(figures, *level).find("transparent       2 regions"),
              std::string::npos);
}

TEST(TransparentArt, OpaqueArtHasNoUncolouredRegion) {
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
        "<rect width='64' height='64' fill='#f4efe1'/>"
        "<circle cx='32' cy='32' r='20' fill='#e85d3a' stroke='#222' stroke-width='2'/></svg>";
    Authoring::CompileOptions options;
    options.size = 0;
    std::string error;
    const auto level = Authoring::LevelCompiler(options).Compile(reinterpret_cast<const uint8_t*>(svg.data()),
                                                                 svg.size(), error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->transparentRegions, 0);
    for (const Region& r : level->level.regions)
        EXPECT_GE(r.colorIndex, 0);
}
