// Slivers: regions wide enough to tap once zoomed in but too thin to see at the fitted zoom, and
// long, merge into a neighbour; small compact regions stay. The level's own figures list them.
#include "authoring/LevelCompiler.h"
#include "authoring/LevelGeometryReport.h"
#include "authoring/RegionSegmenter.h"
#include "authoring/SliverRule.h"

#include <gtest/gtest.h>

#include <string>

using namespace Authoring;

TEST(SliverRule, ThinAndLongIsASliverThinAndCompactIsNot) {
    struct Case {
        double radius, area;
        int side;
        bool sliver;
    } cases[] = {
        {5.0, 1500, 1024, true},  // a band 10 px tall and 150 long
        {5.0, 300, 1024, false},  // a dash 10 by 30: compact enough to find
        {7.0, 3000, 1024, false}, // 14 px wide: seen at the fitted zoom
        {2.5, 400, 512, true},    // half the picture, half the width
        {5.0, 1500, 512, false},  // 10 px at 512 is 20 px at 1024
        {5.0, 1500, 2048, true},  // beyond 1024 pixels the width stays
        {7.0, 3000, 2048, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SliverRule::IsSliver(c.radius, c.area, c.side), c.sliver)
            << c.radius << " " << c.area << " " << c.side;
}

TEST(RegionSegmenter, SliversJoinANeighbourUnlessKept) {
    // Rows down a 1024 x 200 picture: class 0 on top, a band of class 1 of the given height, then
    // class 2; a 10 x 10 square of class 3 sits in class 2 (small and compact: it stays).
    for (int band : {8, 12, 16}) {
        ColorClasses classes;
        classes.width = 1024;
        classes.height = 200;
        classes.classOf.assign(size_t(1024 * 200), 0);
        for (int y = 80; y < 200; ++y)
            for (int x = 0; x < 1024; ++x)
                classes.classOf[size_t(y * 1024 + x)] = y < 80 + band ? 1 : 2;
        for (int y = 150; y < 160; ++y)
            for (int x = 500; x < 510; ++x)
                classes.classOf[size_t(y * 1024 + x)] = 3;
        for (int c = 0; c < 4; ++c) {
            classes.classColors.push_back(Cobaltine::RgbaColor::FromBytes(60 * c, 200 - 40 * c, 90));
            classes.classLab.emplace_back(classes.classColors.back());
        }
        for (bool keep : {false, true}) {
            const RegionMap map = RegionSegmenter::Build(classes, 3.5f, keep);
            bool bandKept = false, squareKept = false;
            for (const Segment& s : map.segments) {
                bandKept = bandKept || s.classIndex == 1;
                squareKept = squareKept || s.classIndex == 3;
            }
            const bool sliver = band < 13 && !keep;
            EXPECT_EQ(bandKept, !sliver) << "band " << band << (keep ? " kept" : "");
            EXPECT_TRUE(squareKept) << "band " << band;
            EXPECT_EQ(map.sliversMerged > 0, sliver) << "band " << band;
        }
    }
}

TEST(LevelCompiler, AThinBandBetweenOutlinesIsNoRegionAndTheFiguresListIt) {
    // A strip 10 px tall under a box, outlined like the rest, at 1024 pixels.
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='1024' height='512'>"
                            "<g stroke='#2b2438' stroke-width='4'>"
                            "<rect x='2' y='2' width='1020' height='508' fill='#fde6c8'/>"
                            "<rect x='300' y='100' width='400' height='200' fill='#7cc6f2'/>"
                            "<rect x='300' y='300' width='400' height='14' fill='#f5606a'/></g></svg>";
    const auto bytes = reinterpret_cast<const uint8_t*>(svg.data());
    CompileOptions options;
    std::string error;
    const auto merged = LevelCompiler(options).Compile(bytes, svg.size(), error);
    ASSERT_TRUE(merged) << error;
    EXPECT_EQ(merged->level.regions.size(), 2u); // background and box
    EXPECT_GT(merged->regions.sliversMerged, 0);
    const auto figures = LevelGeometryReport::Measure(merged->level, 0, 3.0);
    EXPECT_TRUE(figures.slivers.empty());

    options.keepSlivers = true;
    const auto kept = LevelCompiler(options).Compile(bytes, svg.size(), error);
    ASSERT_TRUE(kept) << error;
    ASSERT_EQ(kept->level.regions.size(), 3u);
    const auto listed = LevelGeometryReport::Measure(kept->level, 0, 3.0);
    ASSERT_EQ(listed.slivers.size(), 1u);
    const SliverRegion& s = listed.slivers[0];
    EXPECT_LT(s.width, SliverRule::Width);
    // y up: the strip's rows 302 to 312 of 512 are about y 200 to 210.
    EXPECT_NEAR(s.numberY, 205, 6);
    EXPECT_GT(s.numberX, 300);
    EXPECT_LT(s.numberX, 700);
    const std::string text = LevelGeometryReport::Format(listed, 3.0);
    EXPECT_NE(text.find("slivers           1 "), std::string::npos) << text;
    EXPECT_NE(text.find("  sliver region " + std::to_string(s.region) + " at ("), std::string::npos) << text;
}

TEST(LevelCompiler, AThinShapeDrawnWithinOneAreaIsKept) {
    // A thin outlined ring on the background (petals around a flower's heart): joining it to the
    // background would erase it and making it outline would blacken it, so it stays a region.
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='1024' height='512'>"
                            "<g stroke='#2b2438' stroke-width='4'>"
                            "<rect x='2' y='2' width='1020' height='508' fill='#fde6c8'/>"
                            "<circle cx='512' cy='256' r='60' fill='#f49ac1'/>"
                            "<circle cx='512' cy='256' r='46' fill='#ffd95a'/></g></svg>";
    std::string error;
    const auto level = LevelCompiler(CompileOptions{})
                           .Compile(reinterpret_cast<const uint8_t*>(svg.data()), svg.size(), error);
    ASSERT_TRUE(level) << error;
    ASSERT_EQ(level->level.regions.size(), 3u); // background, ring, heart
    const auto figures = LevelGeometryReport::Measure(level->level, 0, 3.0);
    ASSERT_EQ(figures.slivers.size(), 1u);
    EXPECT_EQ(level->regions.sliversMerged, 0);
}
