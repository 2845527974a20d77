/*
 * Pins down which levels count as sound and how a fault in one is reported. Most tests take a
 * small good level, change a copy of it, run the checks and compare the issues found, so a fault
 * that also set off an unrelated check would fail here. The rest call the pixel and number tests
 * directly. Two sample levels supply the data: one whose region has pixels a tap can colour, and
 * the parser's worked example, whose region has none.
 */
#include "LevelTestSupport.h"

#include "levels/LevelChecks.h"
#include "levels/LevelFileParser.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

namespace {
// The parse result is a temporary, so the level is returned by value. The dereference needs a
// parse that succeeded.
LevelFileData WorkedExampleData() {
    return *LevelFileParser::Parse(LevelTest::WorkedExample()).data;
}
} // namespace

TEST(LevelChecks, TappableExampleIsSound) {
    auto report = LevelChecks::Run(LevelTest::TappableExample());
    EXPECT_TRUE(report.Sound()) << report.Summary();
    EXPECT_EQ(report.Summary(), "sound: 1 region, 1 colour, 4 points, 2 triangles");
}

TEST(LevelChecks, TheWorkedExampleHasNoPixelATapCanColour) {
    // Its pixels (0, 0), (1, 0), (0, 1) and (1, 1) all lie on a triangle edge, and the colouring
    // rules count only the strict interior: no tap can ever colour the region.
    auto report = LevelChecks::Run(WorkedExampleData());
    // Asserted rather than expected, because the next lines index the first issue.
    ASSERT_EQ(report.issues.size(), 1u) << report.Summary();
    EXPECT_EQ(report.issues[0].check, LevelCheck::NoTappablePixel);
    EXPECT_EQ(report.issues[0].region, 0);
    EXPECT_FALSE(report.Sound());
    int32_t x = -1, y = -1;
    EXPECT_FALSE(LevelChecks::FindTappablePixel(WorkedExampleData(), 0, x, y));
}

TEST(LevelChecks, APixelBelongsToTheFirstRegionThatHoldsIt) {
    struct Case {
        const char* name;
        std::function<void(LevelFileData&)> change;
        bool secondTappable;
        int32_t x, y; // the second region's tappable pixel when there is one
    } cases[] = {
        // An exact copy lies under the first region everywhere.
        {"covered by an earlier region", [](LevelFileData&) {}, false, 0, 0},
        // Moved one pixel right, its column x = 4 is its own; (4, 1) is nearest its number (3, 1).
        {"one column of its own",
         [](LevelFileData& d) {
             // The picture has to grow to 5 columns, or x = 4 would lie outside it. Moving the
             // bounds moves the whole shape, as the points are relative to their lower corner; the
             // number is in picture coordinates and is moved on its own.
             d.imageWidth = 5;
             d.regions[1].bounds = RegionBounds(1, 0, 4, 3);
             d.regions[1].numberX = 3;
         },
         true, 4, 1},
        // An uncoloured region before it takes the pixels just the same.
        {"covered by an uncoloured region", [](LevelFileData& d) { d.regions[0].colorIndex = -1; }, false, 0,
         0},
    };
    for (const Case& c : cases) {
        LevelFileData data = LevelTest::TappableExample();
        // The copy goes second in the list, so region 0 claims any pixel they share. Its id is
        // then set to its position, which the id check demands.
        data.regions.push_back(data.regions[0]);
        data.regions[1].id = 1;
        c.change(data);
        int32_t x = -1, y = -1;
        EXPECT_EQ(LevelChecks::FindTappablePixel(data, 1, x, y), c.secondTappable) << c.name;
        const auto report = LevelChecks::Run(data);
        // This counts the issues of both regions. Region 0 adds none: it comes first and keeps its
        // pixels, or, when uncoloured, needs no tappable pixel.
        EXPECT_EQ(report.Count(LevelCheck::NoTappablePixel), c.secondTappable ? 0u : 1u)
            << c.name << ": " << report.Summary();
        if (c.secondTappable) {
            EXPECT_EQ(x, c.x) << c.name;
            EXPECT_EQ(y, c.y) << c.name;
        }
    }
}

TEST(LevelChecks, TheHitTestCountsOnlyTheStrictInteriorWithinTheBounds) {
    // The shape is a square from (0, 0) to (4, 4), split by the diagonal through (1, 1), while the
    // bounds end at pixel 3. (2, 1) falls in the lower triangle and (1, 2) in the upper one; (1,
    // 1) is on the side they share and so in neither.
    const Region r = LevelTest::TappableExample().regions[0];
    struct Case {
        int32_t x, y;
        bool inside;
    } cases[] = {{2, 1, true},
                 {1, 2, true},
                 {1, 1, false} /* diagonal */,
                 {0, 2, false} /* left edge */,
                 {2, 0, false} /* bottom edge */,
                 {3, 2, true},
                 {4, 2, false} /* past the bounds */};
    for (const Case& c : cases)
        EXPECT_EQ(LevelChecks::IsPixelInRegion(r, c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(LevelChecks, PaletteColoursMustBeApartAndAwayFromWhite) {
    struct Case {
        const char* name;
        Cobaltine::RgbaColor second;
        LevelCheck check; // the one problem found, or PictureSize for none
    } cases[] = {
        {"red and blue", Cobaltine::RgbaColor(0, 0, 1, 1), LevelCheck::PictureSize},
        {"two reds", Cobaltine::RgbaColor::FromBytes(250, 8, 4), LevelCheck::SimilarColors},
        {"white", Cobaltine::RgbaColor(1, 1, 1, 1), LevelCheck::ColorNearWhite},
        {"off-white", Cobaltine::RgbaColor::FromBytes(250, 248, 244), LevelCheck::ColorNearWhite},
        {"ivory", Cobaltine::RgbaColor::FromBytes(255, 250, 236), LevelCheck::PictureSize},
    };
    // Off-white falls below the delta E limit of 5 and ivory does not, so these two cases hold the
    // limit in place from both sides.
    for (const Case& c : cases) {
        LevelFileData data = LevelTest::TappableExample();
        // The second region takes columns 4 to 7, clear of the first in columns 0 to 3. Both then
        // have pixels of their own and the added colour is in use, which leaves only the palette
        // checks to report anything.
        data.imageWidth = 8;
        Region second = data.regions[0];
        second.id = 1;
        second.colorIndex = 1;
        second.bounds = RegionBounds(4, 0, 7, 3);
        second.numberX = 6;
        data.regions.push_back(second);
        data.colors.push_back(c.second);
        const auto report = LevelChecks::Run(data);
        if (c.check == LevelCheck::PictureSize) {
            EXPECT_TRUE(report.Sound()) << c.name << ": " << report.Summary();
            continue;
        }
        ASSERT_EQ(report.issues.size(), 1u) << c.name << ": " << report.Summary();
        EXPECT_EQ(report.issues[0].check, c.check) << c.name;
    }
    LevelFileData white = LevelTest::TappableExample();
    white.colors[0] = Cobaltine::RgbaColor(1, 1, 1, 1);
    // at(0) throws on an empty list, so a missing issue fails the test instead of reading past the
    // end.
    EXPECT_EQ(LevelChecks::Run(white).issues.at(0).message,
              "Colour 0 is delta E 0 from the white of uncoloured regions (at least 5 needed).");
}

TEST(LevelChecks, EachFaultIsFoundAndNamed) {
    struct Case {
        const char* name;
        std::function<void(LevelFileData&)> spoil;
        LevelCheck check;
        int32_t region;
        std::string message;
    } cases[] = {
        {"zero width",
         [](LevelFileData& d) {
             // A picture without columns has no pixel to tap either, yet the bad size must be the
             // only issue reported.
             d.imageWidth = 0;
             d.imageHeight = 2;
         },
         LevelCheck::PictureSize, -1, "The picture size 0 x 2 is not at least 1 x 1."},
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
             // The new point gets index 4. The two original triangles stay, so the region keeps
             // its tappable pixels and the flat third triangle is the only fault.
             d.regions[0].points.push_back({1, 1}); // on the diagonal from (0, 0) to (2, 2)
             d.regions[0].triangles.insert(d.regions[0].triangles.end(), {0, 4, 2});
         },
         LevelCheck::DegenerateTriangle, 0, "Region 0 triangle 2 (0, 4, 2) has no area."},
        {"number outside", [](LevelFileData& d) { d.regions[0].numberX = 5; }, LevelCheck::NumberOutside, 0,
         "Region 0 number point (5, 1) is outside the region."},
        {"colourable region without triangles", [](LevelFileData& d) { d.regions[0].triangles.clear(); },
         LevelCheck::EmptyRegion, 0, "Region 0 has colour 0 but no triangle."},
        {"unused colour",
         [](LevelFileData& d) {
             // Blue is far enough from the first colour and from white, so the only thing wrong
             // with it is that no region uses it.
             d.colors.push_back({0, 0, 1, 1});
         },
         LevelCheck::UnusedColor, -1, "Colour 1 is used by no region."},
    };
    for (const Case& c : cases) {
        LevelFileData data = LevelTest::TappableExample();
        c.spoil(data);
        auto report = LevelChecks::Run(data);
        ASSERT_EQ(report.issues.size(), 1u) << c.name << ": " << report.Summary();
        EXPECT_EQ(report.issues[0].check, c.check) << c.name;
        // Issues of the picture or the palette carry -1 here, as they belong to no region.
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
    // The number (1, 1) is now at (-9, -19) from the corner, far outside the shape.
    EXPECT_FALSE(LevelChecks::NumberInsideRegion(r));
    r.numberX = 11;
    r.numberY = 22;
    // (11, 22) is (1, 2) from the corner, on the outer side between (2, 2) and (0, 2). An outer
    // side counts as inside for the number, whereas the pixel hit test leaves triangle sides out.
    EXPECT_TRUE(LevelChecks::NumberInsideRegion(r));
}

TEST(LevelChecks, UncolouredRegionsNeedNoNumberOrTriangles) {
    LevelFileData data = LevelTest::TappableExample();
    Region extra;
    extra.id = 1;
    extra.colorIndex = -1;
    extra.numberX = 99;
    data.regions.push_back(extra);
    // In a coloured region, a number this far out and a missing triangle list would both be
    // faults.
    EXPECT_TRUE(LevelChecks::Run(data).Sound());
}

TEST(LevelChecks, SummaryCountsProblemsByCheck) {
    LevelFileData data = LevelTest::TappableExample();
    data.colors.push_back({0, 0, 1, 1});
    data.colors.push_back({0, 1, 0, 1});
    // The second triangle (0, 2, 3) becomes (0, 2, 0), which has no area. With the two colours
    // that no region uses, this makes 1 + 2 = 3 problems, grouped by check in the summary.
    data.regions[0].triangles[5] = 0;
    EXPECT_EQ(
        LevelChecks::Run(data).Summary(),
        "unsound: 3 problems (degenerate triangle 1, unused colour 2) in 1 region, 3 colours, 4 points, 2 "
        "triangles");
}
