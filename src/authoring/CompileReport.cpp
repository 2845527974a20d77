/*
 * Measures a compiled level against the classified picture it was cut from, then prints the
 * figures as text. Measure first copies the counters kept by earlier stages, then draws the
 * triangles of the colourable regions into one coverage mask and compares that mask with the class
 * of each pixel. A second pass over the regions compares interior source pixels with the stored
 * palette colour. Format computes no quality figures; it needs the same level again for the sizes,
 * sliver counts and stage times that QualityFigures does not hold.
 */
#include "authoring/CompileReport.h"

#include "authoring/ColorClassifier.h"
#include "authoring/NumberPlacer.h"
#include "authoring/SliverRule.h"
#include "levels/LevelFileWriter.h"
#include "levels/PaletteSpacing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using Cobaltine::RgbaColor;
using Cobaltine::Tintwork::Region;

namespace Authoring {

namespace {

// Region pixels with a smaller depth are left out of the delta E means, so that the rim of a
// region does not count as a colour error.
constexpr float InteriorDepth = 1.5f;

// Marks the pixels (y-up rows) whose centres lie inside the triangle (edges included).
void Rasterize(double ax, double ay, double bx, double by, double cx, double cy, int width, int height,
               std::vector<uint8_t>& covered) {
    // Pixel x has its centre at x + 0.5, so subtracting 0.5 turns a coordinate into a pixel index.
    // A triangle from 2.7 to 5.2 gives columns 2 to 5; the box may be a pixel too wide, since the
    // edge tests below decide. Clamping to the picture keeps the index into covered in range.
    const int x0 = std::max(0, int(std::floor(std::min({ax, bx, cx}) - 0.5)));
    const int x1 = std::min(width - 1, int(std::ceil(std::max({ax, bx, cx}) - 0.5)));
    const int y0 = std::max(0, int(std::floor(std::min({ay, by, cy}) - 0.5)));
    const int y1 = std::min(height - 1, int(std::ceil(std::max({ay, by, cy}) - 0.5)));
    const double area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
    // Without this, pixel centres lying exactly on a collapsed triangle would pass all three edge
    // tests, as every edge value there is zero.
    if (area == 0)
        return;
    // Flipping the sign for clockwise triangles lets the same >= 0 tests serve both windings.
    const double s = area > 0 ? 1 : -1;
    for (int y = y0; y <= y1; ++y) {
        const double py = y + 0.5;
        for (int x = x0; x <= x1; ++x) {
            const double px = x + 0.5;
            const double e0 = s * ((bx - ax) * (py - ay) - (by - ay) * (px - ax));
            const double e1 = s * ((cx - bx) * (py - by) - (cy - by) * (px - bx));
            const double e2 = s * ((ax - cx) * (py - cy) - (ay - cy) * (px - cx));
            // Rows of the mask run from the top, like the class and label arrays it is compared
            // with: at height 100, y = 0 lands in row 99. A pixel on an edge shared by two
            // triangles is set twice but still counts once.
            if (e0 >= 0 && e1 >= 0 && e2 >= 0)
                covered[size_t(height - 1 - y) * size_t(width) + size_t(x)] = 1;
        }
    }
}

} // namespace

// The arrays of the level must agree: regionInfo is read with the indices of data.regions, and
// classOf, colorOf, labelOf and depth with row * w + x of the level image.
QualityFigures CompileReport::Measure(const CompiledLevel& level) {
    QualityFigures f;
    const auto& data = level.level;
    const ColorClasses& classes = level.classes;
    const RegionMap& map = level.regions;
    const int w = data.imageWidth, h = data.imageHeight;
    f.regions = int(data.regions.size());
    f.colors = int(data.colors.size());
    // The level is serialized here just to learn its size in bytes.
    f.fileBytes = int64_t(Cobaltine::Tintwork::LevelFileWriter::Write(data).size());
    f.mergedSegments = map.mergedSegments;
    f.mergedPixels = map.mergedPixels;
    f.segmentsToOutline = map.segmentsToOutline;
    f.droppedRegions = level.droppedRegions;
    f.blendedPixels = classes.blendedPixels;
    f.outlined = classes.outlineColor.has_value();

    std::vector<uint8_t> covered(size_t(w) * size_t(h), 0);
    f.smallestRadius = data.regions.empty() ? 0 : 1e300;
    for (size_t r = 0; r < data.regions.size(); ++r) {
        const Region& region = data.regions[r];
        // Such a region adds to the region, vertex and triangle counts only. Its triangles stay
        // out of the mask, so they cannot raise either coverage share.
        if (region.colorIndex < 0) {
            // A transparent area: drawn, never tapped or numbered.
            f.vertices += int64_t(region.points.size());
            f.triangles += int64_t(region.triangles.size() / 3);
            continue;
        }
        const double radius = level.regionInfo[r].radius;
        f.smallestRadius = std::min(f.smallestRadius, radius);
        if (radius < level.minRadius)
            ++f.regionsBelowTappable;
        if (!NumberPlacer::IsPixelInRegion(region, region.numberX, region.numberY))
            ++f.numbersOutside;
        f.vertices += int64_t(region.points.size());
        f.triangles += int64_t(region.triangles.size() / 3);
        // Region points are relative to the lower corner of the region's bounds; adding it brings
        // them into picture coordinates.
        const double ox = region.bounds.minX, oy = region.bounds.minY;
        for (size_t t = 0; t + 2 < region.triangles.size(); t += 3) {
            const auto& a = region.points[size_t(region.triangles[t])];
            const auto& b = region.points[size_t(region.triangles[t + 1])];
            const auto& c = region.points[size_t(region.triangles[t + 2])];
            Rasterize(a.x + ox, a.y + oy, b.x + ox, b.y + oy, c.x + ox, c.y + oy, w, h, covered);
        }
    }
    int64_t colourable = 0, colourableCovered = 0, outline = 0, outlineCovered = 0;
    for (size_t i = 0; i < covered.size(); ++i) {
        // Pixels that are neither colourable nor outline, such as transparent ones, enter neither
        // share, so they do not lower the coverage.
        if (classes.classOf[i] >= 0) {
            ++colourable;
            colourableCovered += covered[i];
        } else if (classes.classOf[i] == OutlineClass) {
            ++outline;
            outlineCovered += covered[i];
        }
    }
    f.coverage = colourable > 0 ? double(colourableCovered) / double(colourable) : 0;
    f.outlineCovered = outline > 0 ? double(outlineCovered) / double(outline) : 0;

    // Delta E of each region's interior source pixels against the stored palette colour.
    double sumOfMeans = 0;
    int measured = 0;
    for (size_t r = 0; r < data.regions.size(); ++r) {
        const CompiledRegionInfo& info = level.regionInfo[r];
        const int colorIndex = data.regions[r].colorIndex;
        if (colorIndex < 0)
            continue;
        const RgbaColor stored = data.colors[size_t(colorIndex)];
        // Rounding to bytes first compares against the colour as it is stored: a channel of 0.5
        // becomes 127.5, then 128.
        const LABColor palette(RgbaColor::FromBytes(int(std::lround(stored.r * 255)),
                                                    int(std::lround(stored.g * 255)),
                                                    int(std::lround(stored.b * 255))));
        // A transparent region has segment -1, so the skip above has to come before this lookup.
        const Segment& seg = map.segments[size_t(info.segment)];
        double sum = 0;
        int64_t count = 0;
        for (int row = seg.minRow; row <= seg.maxRow; ++row)
            for (int x = seg.minX; x <= seg.maxX; ++x) {
                const size_t i = size_t(row) * size_t(w) + size_t(x);
                // The box of a segment can also hold pixels of its neighbours, hence the label
                // test. The class test drops pixels that belong to the segment but were classified
                // as another colour.
                if (map.labelOf[i] != info.segment || classes.classOf[i] != info.classIndex ||
                    map.depth[i] < InteriorDepth)
                    continue;
                // The pixel's own source colour is used, not its class colour, so the spread of
                // colours inside a class shows up in the figure.
                sum += std::sqrt(
                    ColorClassifier::DistanceSquared(classes.uniqueLab[classes.colorOf[i]], palette));
                ++count;
            }
        // A region too thin to have interior pixels is left out of the mean altogether instead of
        // counting as a perfect match.
        if (count == 0)
            continue;
        // Regions weigh the same whatever their area: means of 1 and 4 give an overall 2.5, even
        // if one region is far larger.
        const double mean = sum / double(count);
        sumOfMeans += mean;
        ++measured;
        if (mean > 3.0)
            ++f.regionsAboveDeltaE3;
        // The second test records the first measured region even when its mean is 0, so the index
        // stays -1 only if nothing was measured.
        if (mean > f.worstDeltaE || f.worstDeltaERegion < 0) {
            f.worstDeltaE = mean;
            f.worstDeltaERegion = int(r);
        }
    }
    f.meanDeltaE = measured > 0 ? sumOfMeans / measured : 0;
    return f;
}

std::string CompileReport::Format(const QualityFigures& f, const CompiledLevel& level) {
    char line[256];
    std::string out;
    // Each line is cut to fit the buffer, and the newline is added afterwards so that cutting
    // cannot lose it. The values go through C varargs, so their types must match the format; that
    // is why 64-bit counts are cast to long long.
    const auto add = [&](const char* format, auto... values) {
        std::snprintf(line, sizeof line, format, values...);
        out += line;
        out += '\n';
    };
    add("picture           %d x %d pixels, %s", level.level.imageWidth, level.level.imageHeight,
        f.outlined ? "outlined" : "no outline (regions inset)");
    add("regions           %d", f.regions);
    add("colours           %d", f.colors);
    add("smallest radius   %.2f px (tappable from %.2f px)", f.smallestRadius, double(level.minRadius));
    add("below tappable    %d", f.regionsBelowTappable);
    add("numbers outside   %d", f.numbersOutside);
    add("coverage          %.2f%% of the colourable area (outline covered %.2f%%)", f.coverage * 100,
        f.outlineCovered * 100);
    add("delta E           mean %.2f, worst %.2f (region %d), %d regions above 3", f.meanDeltaE,
        f.worstDeltaE, f.worstDeltaERegion, f.regionsAboveDeltaE3);
    add("vertices          %lld", (long long)f.vertices);
    add("triangles         %lld", (long long)f.triangles);
    add("file size         %lld bytes", (long long)f.fileBytes);
    add("small areas       %d merged into neighbours (%lld px), %d made outline, %d dropped after tracing",
        f.mergedSegments, (long long)f.mergedPixels, f.segmentsToOutline, f.droppedRegions);
    add("slivers           %d merges of areas too thin to see at the fitted zoom (under %.1f px wide)",
        level.regions.sliversMerged,
        SliverRule::WidthFor(std::max(level.level.imageWidth, level.level.imageHeight)));
    add("edge blends       %lld px", (long long)f.blendedPixels);
    add("transparent       %d regions not to be coloured", level.transparentRegions);
    add("merged colours    %d (closer than delta E %.0f)", level.mergedColors,
        double(Cobaltine::Tintwork::PaletteSpacing::MinDistance));
    // Stage times are kept in seconds and printed in milliseconds: 0.0125 becomes 12.5 ms.
    double total = 0;
    for (const StageTime& t : level.stageTimes)
        total += t.seconds;
    for (const StageTime& t : level.stageTimes)
        add("time %-12s %8.1f ms", t.name.c_str(), t.seconds * 1000);
    add("time %-12s %8.1f ms", "total", total * 1000);
    return out;
}

} // namespace Authoring
