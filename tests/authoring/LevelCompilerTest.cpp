// Compiling small synthetic pictures: regions and colours found, triangles inside their shapes,
// number points inside their regions, and the quality figures the catalogue relies on.
#include "CompilerTestPictures.h"

#include "authoring/CompileReport.h"
#include "authoring/LevelCompiler.h"
#include "authoring/NumberPlacer.h"
#include "authoring/TextureUtilities.h"
#include "common/Log.h"
#include "levels/LevelChecks.h"

#include <gtest/gtest.h>

using Authoring::CompileOptions;
using Authoring::LevelCompiler;
using Cobaltine::RgbaColor;
using Cobaltine::Tintwork::Region;
using CompilerTest::Picture;

namespace {

CompileOptions SmallPictureOptions() {
    CompileOptions options;
    options.size = 0; // keep the picture's own size
    return options;
}

// Absolute picture position (y up) to image coordinates (rows down).
double ImageY(const Picture& p, double yUp) {
    return p.height - yUp;
}

// Points spread over a triangle: its corners, edge midpoints, centroid and an inner grid.
std::vector<std::pair<double, double>> SamplePoints(const Region& r, size_t t) {
    const auto& a = r.points[size_t(r.triangles[t])];
    const auto& b = r.points[size_t(r.triangles[t + 1])];
    const auto& c = r.points[size_t(r.triangles[t + 2])];
    std::vector<std::pair<double, double>> out;
    const int n = 4;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; i + j <= n; ++j) {
            const double u = double(i) / n, v = double(j) / n, w = 1 - u - v;
            out.emplace_back(r.bounds.minX + u * a.x + v * b.x + w * c.x,
                             r.bounds.minY + u * a.y + v * b.y + w * c.y);
        }
    return out;
}

int NearestShape(const Picture& p, const RgbaColor& color) {
    int best = -1;
    float bestDiff = 1e30f;
    for (size_t s = 0; s < p.shapes.size(); ++s) {
        const float d = TextureUtilities::GetColorDiff(color, TextureUtilities::ToColor(p.shapes[s].fill));
        if (d < bestDiff) {
            bestDiff = d;
            best = int(s);
        }
    }
    const float background = TextureUtilities::GetColorDiff(color, TextureUtilities::ToColor(p.background));
    return background < bestDiff ? -1 : best;
}

struct Compiled {
    Authoring::CompiledLevel level;
    Authoring::QualityFigures figures;
};

Compiled CompileOrFail(const Engine::Image& image, const CompileOptions& options) {
    std::string error;
    auto level = LevelCompiler(options).CompileImage(image, error);
    EXPECT_TRUE(level) << error;
    if (!level)
        return {};
    return {*level, Authoring::CompileReport::Measure(*level)};
}

// Signed distance to the nearest shape filled like shape (shapes may share a colour).
double DistanceToFill(const Picture& p, int shape, double x, double y) {
    double best = 1e300;
    for (const auto& s : p.shapes)
        if (s.fill == p.shapes[size_t(shape)].fill)
            best = std::min(best, s.SignedDistance(x, y));
    return best;
}

// Each region lies inside the shape of its colour, or for the background outside every shape,
// with the outline between them split down its middle: a region may reach into the outline but
// never past its centre line, so neighbouring regions never overlap. Each number point is inside
// its region.
void ExpectRegionsInsideTheirShapes(const Picture& p, const Compiled& c) {
    const auto& data = c.level.level;
    for (const Region& r : data.regions) {
        const int shape = NearestShape(p, data.colors[size_t(r.colorIndex)]);
        EXPECT_TRUE(Authoring::NumberPlacer::IsPixelInRegion(r, r.numberX, r.numberY)) << "region " << r.id;
        for (size_t t = 0; t + 2 < r.triangles.size(); t += 3)
            for (auto [x, y] : SamplePoints(r, t)) {
                if (shape >= 0) {
                    ASSERT_LT(DistanceToFill(p, shape, x, ImageY(p, y)), p.outlineWidth / 2)
                        << "region " << r.id << " triangle " << t / 3 << " at " << x << "," << y;
                } else {
                    for (const auto& s : p.shapes)
                        ASSERT_GT(s.SignedDistance(x, ImageY(p, y)), p.outlineWidth / 2)
                            << "background region " << r.id << " reaches into a shape at " << x << "," << y;
                }
            }
        if (shape >= 0) {
            EXPECT_LT(DistanceToFill(p, shape, r.numberX, ImageY(p, r.numberY)), 0.0)
                << "number of region " << r.id;
        }
    }
}

} // namespace

TEST(LevelCompiler, OutlinedShapesBecomeOneRegionEachWithTheirColours) {
    const Picture p = CompilerTest::ShapesPicture();
    for (bool antialiased : {false, true}) {
        SCOPED_TRACE(antialiased ? "anti-aliased" : "crisp");
        const Compiled c = CompileOrFail(p.Draw(antialiased), SmallPictureOptions());
        const auto& data = c.level.level;
        EXPECT_EQ(data.imageWidth, 200);
        EXPECT_EQ(data.imageHeight, 150);
        // Background, two discs, box and triangle; four colours (the discs share red).
        ASSERT_EQ(data.regions.size(), 5u);
        ASSERT_EQ(data.colors.size(), 4u);
        ASSERT_TRUE(c.level.classes.outlineColor.has_value());
        EXPECT_TRUE(Cobaltine::Tintwork::LevelChecks::Run(data).Sound())
            << Cobaltine::Tintwork::LevelChecks::Run(data).Summary();
        ExpectRegionsInsideTheirShapes(p, c);
        for (size_t i = 0; i < data.regions.size(); ++i)
            EXPECT_EQ(data.regions[i].id, int(i));
        // The colour used by most regions comes first.
        EXPECT_EQ(NearestShape(p, data.colors[0]), 0);
        EXPECT_GE(c.figures.coverage, 0.97);
        EXPECT_EQ(c.figures.regionsBelowTappable, 0);
        EXPECT_EQ(c.figures.numbersOutside, 0);
        EXPECT_LE(c.figures.worstDeltaE, 3.0);
    }
}

TEST(LevelCompiler, PaletteColoursAreTheSourceColours) {
    const Picture p = CompilerTest::ShapesPicture();
    const Compiled c = CompileOrFail(p.Draw(false), SmallPictureOptions());
    for (const RgbaColor& color : c.level.level.colors) {
        const int shape = NearestShape(p, color);
        const Engine::Rgba8 source = shape >= 0 ? p.shapes[size_t(shape)].fill : p.background;
        EXPECT_EQ(TextureUtilities::ToPixel(color), source);
    }
}

TEST(LevelCompiler, RegionsRunInReadingOrderFromTheTop) {
    const Picture p = CompilerTest::ShapesPicture();
    const Compiled c = CompileOrFail(p.Draw(false), SmallPictureOptions());
    const auto& regions = c.level.level.regions;
    // The small disc near the bottom of the picture (rows down: 130) comes after the big one.
    int bigDisc = -1, smallDisc = -1;
    for (const Region& r : regions)
        if (NearestShape(p, c.level.level.colors[size_t(r.colorIndex)]) == 0)
            (r.bounds.Width() > 40 ? bigDisc : smallDisc) = r.id;
    ASSERT_GE(bigDisc, 0);
    ASSERT_GE(smallDisc, 0);
    EXPECT_LT(bigDisc, smallDisc);
}

TEST(LevelCompiler, AreasTooSmallToTapJoinANeighbourOrTheOutline) {
    Picture p = CompilerTest::ShapesPicture();
    // A speck of blue (radius 2) inside the box, and a thin sliver of yellow along its top.
    p.shapes.insert(p.shapes.begin(),
                    {CompilerTest::Shape::Kind::Disc, {140, 45, 2, 0, 0, 0}, {30, 60, 200, 255}});
    p.shapes.insert(p.shapes.begin(),
                    {CompilerTest::Shape::Kind::Box, {110, 27, 170, 28, 0, 0}, {245, 205, 50, 255}});
    const Compiled c = CompileOrFail(p.Draw(false), SmallPictureOptions());
    // The speck and the sliver are outlined shapes too small to tap: no region of their own.
    EXPECT_EQ(c.level.level.regions.size(), 5u);
    EXPECT_EQ(c.level.level.colors.size(), 4u);
    EXPECT_EQ(c.figures.regionsBelowTappable, 0);
    EXPECT_GE(c.figures.smallestRadius, 3.0);
    EXPECT_GT(c.level.regions.mergedSegments + c.level.regions.segmentsToOutline, 0);
}

TEST(LevelCompiler, ArtWithoutOutlinesGetsGapsBetweenRegions) {
    // Left red, right blue, a green square across the middle; no dark lines anywhere.
    Engine::Image image(120, 80, {220, 40, 40, 255});
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) {
            if (x >= 60)
                image.SetPixel(x, y, {40, 80, 220, 255});
            if (x >= 40 && x < 80 && y >= 20 && y < 60)
                image.SetPixel(x, y, {60, 170, 80, 255});
        }
    const Compiled c = CompileOrFail(image, SmallPictureOptions());
    const auto& data = c.level.level;
    EXPECT_FALSE(c.level.classes.outlineColor.has_value());
    ASSERT_EQ(data.regions.size(), 3u);
    EXPECT_EQ(data.colors.size(), 3u);
    EXPECT_TRUE(Cobaltine::Tintwork::LevelChecks::Run(data).Sound());
    // Every whole pixel of the picture is in at most one region, and the boundaries between
    // regions (x = 60, the square's edges) are in none: insetting opened a gap there.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) {
            int inside = 0;
            for (const Region& r : data.regions)
                inside += Authoring::NumberPlacer::IsPixelInRegion(r, x, y);
            EXPECT_LE(inside, 1) << x << "," << y;
            if ((x == 60 && (y < 20 || y > 60)) || ((x == 40 || x == 80) && y > 20 && y < 60)) {
                EXPECT_EQ(inside, 0) << x << "," << y;
            }
        }
    EXPECT_GE(c.figures.coverage, 0.9);
}

TEST(LevelCompiler, UnusableInputIsRefusedWithAClearReason) {
    const auto png = [](const Engine::Image& image) { return image.EncodePng(); };
    const auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    // A PNG whose header claims 30000 x 30000 pixels (the rest of the file is never needed).
    std::vector<uint8_t> huge = png(Engine::Image(1, 1, {1, 2, 3, 255}));
    const uint8_t side[4] = {0x00, 0x00, 0x75, 0x30};
    std::copy(side, side + 4, huge.begin() + 16);
    std::copy(side, side + 4, huge.begin() + 20);
    Engine::Image oneColour(40, 30, {200, 10, 10, 255});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"not an image", text("hello, this is not a picture"), "not a picture"},
        {"empty file", {}, "not a picture"},
        {"transparent picture", png(Engine::Image(30, 30, {0, 0, 0, 0})), "empty"},
        {"one colour", png(oneColour), "only one colour"},
        {"30000 x 30000", huge, "30000 x 30000"},
        {"damaged PNG", std::vector<uint8_t>(huge.begin(), huge.begin() + 12), "PNG"},
        {"SVG with an outside image",
         text("<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'><image href='/etc/hostname' "
              "width='20' height='20'/></svg>"),
         "outside itself"},
        {"SVG without a size",
         text("<svg xmlns='http://www.w3.org/2000/svg'><rect width='5' height='5'/></svg>"), "neither"},
        {"broken SVG", text("<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'><rect"), "SVG"},
    };
    for (const Case& c : cases) {
        Cobaltine::LogCapture capture;
        std::string error;
        auto level = LevelCompiler(SmallPictureOptions()).Compile(c.bytes.data(), c.bytes.size(), error);
        EXPECT_FALSE(level) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(capture.Contains(Cobaltine::LogLevel::Error, "[LevelCompiler] " + error)) << c.name;
    }
}
