// The outline colour is found by how the colour is drawn (as lines up to 16 pixels wide at the
// level size), not by a share of edge pixels that depends on the stroke width: line art keeps its
// outline at any stroke width, any level size and in any dark colour.
#include "CompilerTestPictures.h"

#include "authoring/ColorClassifier.h"
#include "authoring/CompileReport.h"
#include "authoring/LevelCompiler.h"
#include "authoring/PictureDecoder.h"
#include "authoring/TextureUtilities.h"

#include <gtest/gtest.h>

#include <string>

using namespace Authoring;
using Cobaltine::RgbaColor;

namespace {

// ShapesPicture scaled up, so that its shapes keep their fills inside strokes of up to 16 pixels.
CompilerTest::Picture LineArt(double stroke, Engine::Rgba8 outline) {
    CompilerTest::Picture p = CompilerTest::ShapesPicture();
    const double k = 3.0;
    p.width = int(p.width * k);
    p.height = int(p.height * k);
    for (auto& s : p.shapes)
        for (double& v : s.p)
            v *= k;
    p.outlineWidth = stroke;
    p.outline = outline;
    return p;
}

const Engine::Rgba8 DarkOutlines[] = {
    {30, 26, 40, 255},  // near black
    {20, 40, 110, 255}, // navy
    {90, 50, 20, 255},  // dark brown
    {20, 80, 30, 255},  // dark green
    {120, 10, 20, 255}, // dark red
    {70, 70, 70, 255},  // charcoal grey
};

// Line art as an editor writes it: a 1024-unit view box, fills outlined by strokes of the given
// width in view-box units.
std::string LineArtSvg(int stroke, const char* outline) {
    const std::string s =
        " stroke=\"" + std::string(outline) + "\" stroke-width=\"" + std::to_string(stroke) + "\"";
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1024 1024\" width=\"1024\" "
           "height=\"1024\">"
           "<rect width=\"1024\" height=\"1024\" fill=\"#f4efe1\"/>"
           "<circle cx=\"300\" cy=\"300\" r=\"180\" fill=\"#e85d3a\"" +
           s +
           "/>"
           "<rect x=\"560\" y=\"180\" width=\"320\" height=\"260\" fill=\"#4f9d69\"" +
           s +
           "/>"
           "<path d=\"M200 900 L500 560 L800 900 Z\" fill=\"#f2c14e\"" +
           s +
           "/>"
           "<ellipse cx=\"820\" cy=\"700\" rx=\"140\" ry=\"90\" fill=\"#5b8bd9\"" +
           s + "/></svg>";
}

} // namespace

TEST(OutlineDetection, StrokesFromTwoToSixteenPixelsInAnyDarkColourAreTheOutline) {
    for (const Engine::Rgba8& outline : DarkOutlines)
        for (double stroke : {2.0, 4.0, 8.0, 12.0, 16.0}) {
            const auto picture = LineArt(stroke, outline);
            std::string error;
            const auto classes = ColorClassifier::Classify(picture.Draw(false), CompileOptions{}, error);
            ASSERT_TRUE(classes) << error;
            const std::string where = "stroke " + std::to_string(stroke) + " outline " +
                                      std::to_string(outline.r) + "," + std::to_string(outline.g) + "," +
                                      std::to_string(outline.b);
            ASSERT_TRUE(classes->outlineColor.has_value()) << where;
            EXPECT_EQ(*classes->outlineColor, TextureUtilities::ToColor(outline)) << where;
            // Background, red, green and yellow: the outline is not a colour to paint.
            EXPECT_EQ(classes->classColors.size(), 4u) << where;
        }
}

TEST(OutlineDetection, HoldsAtEveryLevelSize) {
    // The case: 8-pixel strokes at 1024 were taken for a colour to paint. The same art at
    // 256, 512, 1024 and 2048 pixels has strokes of 2, 4, 8 and 16 pixels.
    const std::string svg = LineArtSvg(8, "#2a1f3d");
    for (int size : {256, 512, 1024, 2048}) {
        std::string error;
        const auto image = PictureDecoder::RenderSvg(svg, size, error);
        ASSERT_TRUE(image) << error;
        const auto classes = ColorClassifier::Classify(*image, CompileOptions{}, error);
        ASSERT_TRUE(classes) << error;
        ASSERT_TRUE(classes->outlineColor.has_value()) << "size " << size;
        EXPECT_EQ(*classes->outlineColor, RgbaColor::FromBytes(0x2a, 0x1f, 0x3d)) << "size " << size;
        EXPECT_EQ(classes->classColors.size(), 5u) << "size " << size;
    }
}

TEST(OutlineDetection, ACompiledLineArtLevelHasNoOutlineColourInItsPalette) {
    CompileOptions options;
    options.size = 1024;
    const std::string svg = LineArtSvg(8, "#1d2b53");
    std::string error;
    const auto level =
        LevelCompiler(options).Compile(reinterpret_cast<const uint8_t*>(svg.data()), svg.size(), error);
    ASSERT_TRUE(level) << error;
    const auto figures = CompileReport::Measure(*level);
    EXPECT_TRUE(figures.outlined);
    EXPECT_NE(CompileReport::Format(figures, *level).find(", outlined\n"), std::string::npos);
    // The background and the four shapes, each one region.
    EXPECT_EQ(level->level.regions.size(), 5u);
    EXPECT_EQ(level->level.colors.size(), 5u);
    for (const RgbaColor& c : level->level.colors)
        EXPECT_GT(TextureUtilities::GetColorDiff(c, RgbaColor::FromBytes(0x1d, 0x2b, 0x53)), 20.0f);
}

TEST(OutlineDetection, DarkFillsAreNotLines) {
    // A large dark shape and a dark band thicker than any stroke, on art without lines.
    Engine::Image image(400, 300, {250, 240, 200, 255});
    for (int y = 40; y < 260; ++y)
        for (int x = 40; x < 240; ++x)
            image.SetPixel(x, y, {25, 25, 35, 255});
    for (int y = 100; y < 130; ++y)
        for (int x = 260; x < 380; ++x)
            image.SetPixel(x, y, {25, 25, 35, 255});
    std::string error;
    const auto classes = ColorClassifier::Classify(image, CompileOptions{}, error);
    ASSERT_TRUE(classes) << error;
    EXPECT_FALSE(classes->outlineColor.has_value());
    EXPECT_EQ(classes->classColors.size(), 2u);
}
