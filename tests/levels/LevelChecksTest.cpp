#include "LevelTestSupport.h"

#include "levels/LevelChecks.h"
#include "levels/LevelFileParser.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

namespace {
LevelFileData WorkedExampleData() {
    return *LevelFileParser::Parse(LevelTest::WorkedExample()).data;
}
} // namespace

TEST(LevelChecks, WorkedExampleIsSound) {
    auto report = LevelChecks::Run(WorkedExampleData());
    EXPECT_TRUE(report.Sound());
    EXPECT_EQ(report.Summary(), "sound: 1 region, 1 colour, 4 points, 2 triangles");
}

TEST(LevelChecks, EachFaultIsFoundAndNamed) {
    struct Case {
        const char* name;
        std::function<void(LevelFileData&)> spoil;
        LevelCheck check;
        int32_t region;
        std::string message;
    } cases[] = {
        {"zero width", [](LevelFileData& d) { d.imageWidth = 0; }, LevelCheck::PictureSize, -1,
         "The picture size 0 x 2 is not at least 1 x 1."},
        {"channel above 255", [](LevelFileData& d) { d.colors[0].g = 300 / 255.0f; },
         LevelCheck::PaletteChannels, -1, "Colour 0 has a channel of 300, outside 0..255."},
        {"id not position", [](LevelFileData& d) { d.regions[0].id = 4; }, LevelCheck::RegionIds, 0,
         "Region 0 has the id 4."},
        {"entries not a multiple of 3", [](LevelFileData& d) { d.regions[0].triangles.push_back(1); },
         LevelCheck::TriangleCount, 0, "Region 0 has 7 triangle entries, not a multiple of 3."},
        {"repeated corner", [](LevelFileData& d) { d.regions[0].triangles[5] = 2; },
         LevelCheck::DegenerateTriangle, 0, "Region 0 triangle 1 (0, 2, 2) has no area."},
        {"collinear corners",
         [](LevelFileData& d) {
             d.regions[0].points.push_back({1, 1}); // on the diagonal from (0, 0) to (2, 2)
             d.regions[0].triangles.insert(d.regions[0].triangles.end(), {0, 4, 2});
         },
         LevelCheck::DegenerateTriangle, 0, "Region 0 triangle 2 (0, 4, 2) has no area."},
        {"number outside", [](LevelFileData& d) { d.regions[0].numberX = 3; }, LevelCheck::NumberOutside, 0,
         "Region 0 number point (3, 1) is outside the region."},
        {"colourable region without triangles", [](LevelFileData& d) { d.regions[0].triangles.clear(); },
         LevelCheck::EmptyRegion, 0, "Region 0 has colour 0 but no triangle."},
        {"unused colour",
         [](LevelFileData& d) {
             d.colors.push_back({0, 0, 1, 1});
         },
         LevelCheck::UnusedColor, -1, "Colour 1 is used by no region."},
    };
    for (const Case& c : cases) {
        LevelFileData data = WorkedExampleData();
        c.spoil(data);
        auto report = LevelChecks::Run(data);
        ASSERT_EQ(report.issues.size(), 1u) << c.name << ": " << report.Summary();
        EXPECT_EQ(report.issues[0].check, c.check) << c.name;
        EXPECT_EQ(report.issues[0].region, c.region) << c.name;
        EXPECT_EQ(report.issues[0].message, c.message) << c.name;
        EXPECT_FALSE(report.Sound()) << c.name;
    }
}

TEST(LevelChecks, NumberOnAnInnerEdgeCountsAsInside) {
    // (1, 1) lies on the diagonal shared by the worked example's two triangles.
    Region r = WorkedExampleData().regions[0];
    EXPECT_TRUE(LevelChecks::NumberInsideRegion(r));
    r.bounds = RegionBounds(10, 20, 11, 21); // points are relative to the lower bounds corner
    EXPECT_FALSE(LevelChecks::NumberInsideRegion(r));
    r.numberX = 11;
    r.numberY = 22;
    EXPECT_TRUE(LevelChecks::NumberInsideRegion(r));
}

TEST(LevelChecks, UncolouredRegionsNeedNoNumberOrTriangles) {
    LevelFileData data = WorkedExampleData();
    Region extra;
    extra.id = 1;
    extra.colorIndex = -1;
    extra.numberX = 99;
    data.regions.push_back(extra);
    EXPECT_TRUE(LevelChecks::Run(data).Sound());
}

TEST(LevelChecks, SummaryCountsProblemsByCheck) {
    LevelFileData data = WorkedExampleData();
    data.colors.push_back({0, 0, 1, 1});
    data.colors.push_back({0, 1, 0, 1});
    data.regions[0].triangles[5] = 0;
    EXPECT_EQ(
        LevelChecks::Run(data).Summary(),
        "unsound: 3 problems (degenerate triangle 1, unused colour 2) in 1 region, 3 colours, 4 points, 2 "
        "triangles");
}
