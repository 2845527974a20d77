// The compiler's stages one at a time: distance transform, labelling, palette classes.
#include "CompilerTestPictures.h"

#include "authoring/ColorClassifier.h"
#include "authoring/DistanceTransform.h"
#include "authoring/RegionSegmenter.h"

#include <gtest/gtest.h>

using namespace Authoring;

// The expected value for each pixel comes from trying every source pixel in turn, which is slow
// but simple enough to trust on a 23 x 17 grid. Unequal sides make a mix-up of rows and columns
// show.
TEST(DistanceTransform, MatchesTheBruteForceDistances) {
    const int w = 23, h = 17;
    std::vector<uint8_t> source(size_t(w * h), 0);
    uint32_t s = 7;
    for (auto& v : source) {
        // Unsigned arithmetic wraps by definition, so the fixed seed gives the same pattern on
        // every platform.
        s = s * 1664525u + 1013904223u;
        // The top byte is below 12 in about 12 of 256 draws, so roughly 18 of the 391 pixels
        // become sources.
        v = (s >> 24) < 12;
    }
    const auto d = DistanceTransform::SquaredDistances(source, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float best = 1e30f;
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i)
                    if (source[size_t(j * w + i)])
                        best = std::min(best, float((x - i) * (x - i) + (y - j) * (y - j)));
            // Exact comparison of floats works here: squared distances are whole numbers, at most
            // 22 x 22 + 16 x 16 = 740.
            ASSERT_EQ(d[size_t(y * w + x)], best) << x << "," << y;
        }
}

TEST(RegionSegmenter, LabelsFourConnectedAreasInScanOrder) {
    // 0 0 1 0
    // 0 1 1 0      class 0 forms a U around the 1s: one area; the 2s touch only diagonally: two areas.
    // 0 0 0 0
    // 2 -1 -1 2
    // -1 2 -1 -1
    const std::vector<int32_t> classes = {0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 2, -1, -1, 2, -1, 2, -1, -1};
    std::vector<Segment> segments;
    const auto labels = RegionSegmenter::Label(classes, 4, 5, segments);
    ASSERT_EQ(segments.size(), 5u);
    // A label is the rank of an area's first pixel in scan order. The right arm of the U is met
    // before the row that joins it to the left one, yet must carry label 0 as well. The 2s,
    // sharing no edge, get labels 2, 3 and 4, and the -1 pixels stay -1 without forming a segment.
    EXPECT_EQ(labels,
              (std::vector<int32_t>{0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 2, -1, -1, 3, -1, 4, -1, -1}));
    EXPECT_EQ(segments[0].area, 9);
    EXPECT_EQ(segments[0].classIndex, 0);
    EXPECT_EQ(segments[1].area, 3);
    EXPECT_EQ(segments[1].minX, 1);
    EXPECT_EQ(segments[1].maxX, 2);
    EXPECT_EQ(segments[1].maxRow, 1);
    EXPECT_EQ(segments[4].minRow, 4);
}

TEST(RegionSegmenter, RadiusIsTheHalfWidthOfAStripe) {
    // A 7-pixel stripe of class 0 between two of class 1: its inscribed radius is 3.5 pixels.
    const int w = 20, h = 30;
    std::vector<int32_t> classes(size_t(w * h), 1);
    for (int y = 0; y < h; ++y)
        for (int x = 6; x < 13; ++x)
            classes[size_t(y * w + x)] = 0;
    std::vector<Segment> segments;
    const auto labels = RegionSegmenter::Label(classes, w, h, segments);
    // Depths works on the labels and segments that Label produced, so it has to run second.
    RegionSegmenter::Depths(labels, w, h, segments);
    ASSERT_EQ(segments.size(), 3u);
    // Segment 1 is the stripe, since the area to its left is met first. From its middle column 9,
    // the nearest foreign pixel centres are 4 away in columns 5 and 13; the edge lies half a pixel
    // nearer, giving 3.5.
    EXPECT_FLOAT_EQ(segments[1].radius, 3.5f);
}

TEST(ColorClassifier, FindsTheOutlineAndTheFillsOfAntiAliasedArt) {
    const auto picture = CompilerTest::ShapesPicture();
    std::string error;
    const auto classes = ColorClassifier::Classify(picture.Draw(true), CompileOptions{}, error);
    ASSERT_TRUE(classes) << error;
    ASSERT_TRUE(classes->outlineColor.has_value());
    EXPECT_EQ(*classes->outlineColor, Cobaltine::RgbaColor::FromBytes(30, 26, 40));
    // Background, red, green and yellow; the blends along every edge joined a neighbour.
    EXPECT_EQ(classes->classColors.size(), 4u);
    // Guards the test itself: without blended pixels the colour count above would prove nothing
    // about anti-aliasing.
    EXPECT_GT(classes->blendedPixels, 0);
    for (int32_t c : classes->classOf)
        ASSERT_GE(c, OutlineClass);
}

TEST(ColorClassifier, ArtWithoutDarkLinesHasNoOutline) {
    Engine::Image image(60, 40, {250, 240, 200, 255});
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 50; ++x)
            image.SetPixel(x, y, {30, 90, 200, 255});
    std::string error;
    const auto classes = ColorClassifier::Classify(image, CompileOptions{}, error);
    ASSERT_TRUE(classes) << error;
    EXPECT_FALSE(classes->outlineColor.has_value());
    EXPECT_EQ(classes->classColors.size(), 2u);
    // Given as the outline, the blue becomes outline and only the background is left to number.
    CompileOptions given;
    given.outline = OutlineMode::Given;
    // The same blue as the rectangle: 0x1E, 0x5A, 0xC8 are 30, 90, 200.
    given.outlineColor = 0x1E5AC8;
    const auto withOutline = ColorClassifier::Classify(image, given, error);
    ASSERT_TRUE(withOutline) << error;
    EXPECT_EQ(withOutline->classColors.size(), 1u);
    // Row 20, column 20 lies well inside the rectangle, which spans columns 10 to 49 and rows 10
    // to 29.
    EXPECT_EQ(withOutline->classOf[size_t(20 * 60 + 20)], OutlineClass);
}
