/*
 * Finds what would play wrong in a parsed level and reports it as a list of issues. Run goes
 * through the picture size, the palette, the regions one by one and then the colours as a whole,
 * so issues come out in that order. Whether a region can be tapped is decided by the same hit test
 * as a tap, IsPixelInRegion, with a grid of region lists that keeps the search for the first
 * region holding a pixel short. The grid is built once per run and only refers to the level data,
 * which must stay alive and unchanged meanwhile.
 */
#include "levels/LevelChecks.h"

#include "common/Format.h"
#include "common/Math.h"
#include "levels/PaletteSpacing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Cobaltine::Tintwork {
namespace {
// Summary lists the kinds of problem in this order. A kind left out here would still count in the
// total but would not be named in the brackets.
constexpr LevelCheck AllChecks[] = {
    LevelCheck::PictureSize,   LevelCheck::PaletteChannels,    LevelCheck::RegionIds,
    LevelCheck::TriangleCount, LevelCheck::DegenerateTriangle, LevelCheck::EmptyRegion,
    LevelCheck::NumberOutside, LevelCheck::UnusedColor,        LevelCheck::NoTappablePixel,
    LevelCheck::SimilarColors, LevelCheck::ColorNearWhite};

struct P2 {
    double x, y;
};

// Twice the signed area of the triangle o, a, b: positive when the corners run counter-clockwise,
// zero when they lie on one line. For (0, 0), (4, 0), (0, 3) it is 4 * 3 - 0 * 0 = 12, an area of
// 6.
double Cross(P2 o, P2 a, P2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Points are stored relative to the lower corner of the region's bounds; adding that corner gives
// picture pixels, the space of the number point. The index must have passed ValidIndex.
P2 Absolute(const Region& r, size_t index) {
    const Vec2& p = r.points[index];
    return {double(p.x) + r.bounds.minX, double(p.y) + r.bounds.minY};
}

bool ValidIndex(const Region& r, int32_t e) {
    return e >= 0 && size_t(e) < r.points.size();
}

// Regions by the cells of a coarse grid their bounds overlap, in list order: the first region of
// a cell's list that holds a pixel is the one a tap on it colours.
class RegionGrid {
public:
    explicit RegionGrid(const LevelFileData& data) : data(data) {
        // Cells of 32 pixels, fewer and larger in a huge picture (at most 256 a side).
        const int64_t side = std::max<int64_t>({1, data.imageWidth, data.imageHeight});
        // Both divisions round up, and the 64-bit sums cannot overflow. A 1000 x 600 picture keeps
        // cells of 32 and gets 32 columns and 19 rows; one 10000 wide gets cells of 40 and 250
        // columns. A size of zero or less still gives one cell, so a lookup has a list to read.
        Cell = int(std::max<int64_t>(32, (side + 255) / 256));
        columns = int(std::clamp<int64_t>((int64_t(data.imageWidth) + Cell - 1) / Cell, 1, 256));
        rows = int(std::clamp<int64_t>((int64_t(data.imageHeight) + Cell - 1) / Cell, 1, 256));
        cells.resize(size_t(columns) * size_t(rows));
        // Regions without a colour are entered too, so one that comes earlier in the list takes a
        // pixel from a colourable region behind it. Going through the regions in ascending order
        // is what keeps each cell's list in list order, which RegionAt relies on.
        for (size_t i = 0; i < data.regions.size(); ++i) {
            const RegionBounds& b = data.regions[i].bounds;
            const int c0 = std::clamp(b.minX / Cell, 0, columns - 1);
            const int c1 = std::clamp(b.maxX / Cell, 0, columns - 1);
            const int r0 = std::clamp(b.minY / Cell, 0, rows - 1);
            const int r1 = std::clamp(b.maxY / Cell, 0, rows - 1);
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c)
                    cells[size_t(r) * size_t(columns) + size_t(c)].push_back(int32_t(i));
        }
    }

    // The region a tap on (x, y) colours, or -1. Pixels outside the picture belong to the edge
    // cells, whose lists still name every region that could hold them.
    int32_t RegionAt(int32_t x, int32_t y) const {
        const int c = std::clamp(x / Cell, 0, columns - 1), r = std::clamp(y / Cell, 0, rows - 1);
        for (int32_t i : cells[size_t(r) * size_t(columns) + size_t(c)])
            if (LevelChecks::IsPixelInRegion(data.regions[size_t(i)], x, y))
                return i;
        return -1;
    }

private:
    const LevelFileData& data;
    int Cell = 32;
    int columns = 1, rows = 1;
    std::vector<std::vector<int32_t>> cells;
};

// Tries the number point first, since no pixel can be nearer, and otherwise searches the region's
// triangles. outX and outY are written only when the result is true.
bool FindTappable(const LevelFileData& data, const RegionGrid& grid, size_t index, int32_t& outX,
                  int32_t& outY) {
    const Region& r = data.regions[index];
    const bool numberInPicture =
        r.numberX >= 0 && r.numberY >= 0 && r.numberX < data.imageWidth && r.numberY < data.imageHeight;
    if (numberInPicture && LevelChecks::IsPixelInRegion(r, r.numberX, r.numberY) &&
        grid.RegionAt(r.numberX, r.numberY) == int32_t(index)) {
        outX = r.numberX;
        outY = r.numberY;
        return true;
    }
    // Every whole pixel of the picture strictly inside one of the triangles (and within the
    // bounds) is a candidate; the nearest to the number point that no earlier region takes wins.
    // A budget of pixels keeps a damaged file with vast triangles from stalling the check; a
    // level of the largest compiled size stays far within it.
    int64_t best = std::numeric_limits<int64_t>::max();
    int64_t budget = int64_t(1) << 27;
    const RegionBounds& b = r.bounds;
    const int32_t pictureMaxX = data.imageWidth - 1, pictureMaxY = data.imageHeight - 1;
    for (size_t t = 0; t + 2 < r.triangles.size(); t += 3) {
        int32_t e[3] = {r.triangles[t], r.triangles[t + 1], r.triangles[t + 2]};
        if (!ValidIndex(r, e[0]) || !ValidIndex(r, e[1]) || !ValidIndex(r, e[2]))
            continue;
        const Vec2 &p0 = r.points[size_t(e[0])], &p1 = r.points[size_t(e[1])], &p2 = r.points[size_t(e[2])];
        const double lox = std::min({p0.x, p1.x, p2.x}) + b.minX, hix = std::max({p0.x, p1.x, p2.x}) + b.minX;
        const double loy = std::min({p0.y, p1.y, p2.y}) + b.minY, hiy = std::max({p0.y, p1.y, p2.y}) + b.minY;
        if (!std::isfinite(lox) || !std::isfinite(hix) || !std::isfinite(loy) || !std::isfinite(hiy))
            continue;
        // Clamping happens in double because converting a value outside the int32 range would be
        // undefined. The upper limit is raised to lo where the region's bounds miss the picture,
        // as std::clamp needs lo <= hi: with minX 50 and a last picture column of 39 both ends
        // become 50, and the test below then skips the triangle.
        const auto clampTo = [](double v, int32_t lo, int32_t hi) {
            return int32_t(std::clamp(v, double(lo), double(std::max(lo, hi))));
        };
        const int32_t x0 = clampTo(std::floor(lox), std::max(0, b.minX), std::min(b.maxX, pictureMaxX));
        const int32_t x1 = clampTo(std::ceil(hix), std::max(0, b.minX), std::min(b.maxX, pictureMaxX));
        const int32_t y0 = clampTo(std::floor(loy), std::max(0, b.minY), std::min(b.maxY, pictureMaxY));
        const int32_t y1 = clampTo(std::ceil(hiy), std::max(0, b.minY), std::min(b.maxY, pictureMaxY));
        if (x0 > std::min(b.maxX, pictureMaxX) || y0 > std::min(b.maxY, pictureMaxY))
            continue;
        for (int32_t y = y0; y <= y1 && budget > 0; ++y)
            for (int32_t x = x0; x <= x1 && budget > 0; ++x, --budget) {
                const int64_t dx = x - r.numberX, dy = y - r.numberY;
                const int64_t d = dx * dx + dy * dy;
                // The cheap distance test goes before the point tests. Equal distances are skipped
                // as well, so a tie stays with the pixel found first: the earlier triangle, then
                // the lower y, then the lower x.
                if (d >= best)
                    continue;
                const Vec2 local(float(x - b.minX), float(y - b.minY));
                // The triangle test alone weeds out most misses cheaply; RegionAt then repeats the
                // full hit test, bounds included, and makes sure that no earlier region takes the
                // pixel.
                if (!Math::TriangleContainsPoint(local, p0, p1, p2) || grid.RegionAt(x, y) != int32_t(index))
                    continue;
                best = d;
                outX = x;
                outY = y;
            }
    }
    // The starting value is still there only if no candidate was accepted. If the budget ran out,
    // the nearest pixel found up to then counts.
    return best != std::numeric_limits<int64_t>::max();
}

std::string Plural(size_t n, const char* one, const char* many) {
    return ToText(n) + " " + (n == 1 ? one : many);
}
} // namespace

const char* LevelChecks::CheckName(LevelCheck check) {
    switch (check) {
    case LevelCheck::PictureSize:
        return "picture size";
    case LevelCheck::PaletteChannels:
        return "palette channel";
    case LevelCheck::RegionIds:
        return "region id";
    case LevelCheck::TriangleCount:
        return "triangle count";
    case LevelCheck::DegenerateTriangle:
        return "degenerate triangle";
    case LevelCheck::EmptyRegion:
        return "empty region";
    case LevelCheck::NumberOutside:
        return "number outside region";
    case LevelCheck::UnusedColor:
        return "unused colour";
    case LevelCheck::NoTappablePixel:
        return "no tappable pixel";
    case LevelCheck::SimilarColors:
        return "similar colours";
    case LevelCheck::ColorNearWhite:
        return "colour near white";
    }
    // Reached only by a value that is not one of the enumerators.
    return "?";
}

size_t LevelCheckReport::Count(LevelCheck check) const {
    size_t n = 0;
    for (const auto& i : issues)
        n += i.check == check;
    return n;
}

std::string LevelCheckReport::Summary() const {
    std::string sizes =
        Plural(regionCount, "region", "regions") + ", " + Plural(colorCount, "colour", "colours") + ", " +
        Plural(pointCount, "point", "points") + ", " + Plural(triangleCount, "triangle", "triangles");
    if (Sound())
        return "sound: " + sizes;
    std::string parts;
    // Kinds without an issue are left out, so the counts in the brackets add up to the total in
    // front of them.
    for (LevelCheck c : AllChecks) {
        if (size_t n = Count(c)) {
            if (!parts.empty())
                parts += ", ";
            parts += std::string(LevelChecks::CheckName(c)) + " " + ToText(n);
        }
    }
    return "unsound: " + Plural(issues.size(), "problem", "problems") + " (" + parts + ") in " + sizes;
}

// The point is inside when its three signed areas do not have mixed signs, whichever way the
// corners run. For (0, 0), (4, 0), (0, 4) the point (1, 1) gives 4, 8, 4 and is inside; (2, 0)
// gives 0, 8, 8 and counts as on the edge; (5, 5) gives 20, -24, 20 and is outside.
bool LevelChecks::NumberInsideRegion(const Region& r) {
    const P2 n{double(r.numberX), double(r.numberY)};
    for (size_t t = 0; t + 2 < r.triangles.size(); t += 3) {
        int32_t ia = r.triangles[t], ib = r.triangles[t + 1], ic = r.triangles[t + 2];
        if (!ValidIndex(r, ia) || !ValidIndex(r, ib) || !ValidIndex(r, ic))
            continue;
        P2 a = Absolute(r, size_t(ia)), b = Absolute(r, size_t(ib)), c = Absolute(r, size_t(ic));
        double d1 = Cross(a, b, n), d2 = Cross(b, c, n), d3 = Cross(c, a, n);
        bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0;
        bool hasPos = d1 > 0 || d2 > 0 || d3 > 0;
        // A triangle without area must not count: with all corners on one line, a point on that
        // line gives three zeros, however far away it is.
        if (!(hasNeg && hasPos) && Cross(a, b, c) != 0)
            return true;
    }
    return false;
}

// The bounds are tested first, both to reject most pixels cheaply and because a triangle reaching
// past them does not make the region larger. The pixel is then moved into the region's local
// space, where the points can be used as stored.
bool LevelChecks::IsPixelInRegion(const Region& region, int32_t x, int32_t y) {
    const Vec2 p{float(x), float(y)};
    const RegionBounds& b = region.bounds;
    if (!Math::RectangleContainsPoint(p, float(b.minX), float(b.minY), float(b.maxX), float(b.maxY)))
        return false;
    const Vec2 local(p.x - float(b.minX), p.y - float(b.minY));
    for (size_t t = 0; t + 2 < region.triangles.size(); t += 3) {
        const int32_t ia = region.triangles[t], ib = region.triangles[t + 1], ic = region.triangles[t + 2];
        if (!ValidIndex(region, ia) || !ValidIndex(region, ib) || !ValidIndex(region, ic))
            continue;
        if (Math::TriangleContainsPoint(local, region.points[size_t(ia)], region.points[size_t(ib)],
                                        region.points[size_t(ic)]))
            return true;
    }
    return false;
}

// Builds a whole grid for a single answer; for many regions TappablePixels shares one grid between
// them.
bool LevelChecks::FindTappablePixel(const LevelFileData& data, size_t region, int32_t& x, int32_t& y) {
    if (region >= data.regions.size())
        return false;
    const RegionGrid grid(data);
    return FindTappable(data, grid, region, x, y);
}

std::vector<TappablePixel> LevelChecks::TappablePixels(const LevelFileData& data) {
    const RegionGrid grid(data);
    std::vector<TappablePixel> out(data.regions.size());
    for (size_t i = 0; i < data.regions.size(); ++i)
        out[i].found = FindTappable(data, grid, i, out[i].x, out[i].y);
    return out;
}

LevelCheckReport LevelChecks::Run(const LevelFileData& data) {
    LevelCheckReport report;
    report.regionCount = data.regions.size();
    report.colorCount = data.colors.size();
    auto add = [&](LevelCheck check, int32_t region, std::string message) {
        report.issues.push_back({check, region, std::move(message)});
    };

    const bool pictureUsable = data.imageWidth >= 1 && data.imageHeight >= 1;
    if (!pictureUsable)
        add(LevelCheck::PictureSize, -1,
            Format("The picture size {0} x {1} is not at least 1 x 1.", data.imageWidth, data.imageHeight));

    for (size_t k = 0; k < data.colors.size(); ++k) {
        const RgbaColor& c = data.colors[k];
        for (float ch : {c.r, c.g, c.b}) {
            double v = double(ch) * 255.0;
            // Channels are stored as fractions of 1, so a whole value comes back with a small
            // rounding error, which the 0.001 allows for. A stored 0.5 becomes 127.5 and is
            // reported. The range test is written as a negation so that NaN, which fails every
            // comparison, is reported too.
            if (!(v >= -0.001 && v <= 255.001) || std::fabs(v - std::round(v)) > 0.001) {
                add(LevelCheck::PaletteChannels, -1,
                    Format("Colour {0} has a channel of {1}, outside 0..255.", k, std::round(v)));
                // One issue per colour is enough, even if several channels are off.
                break;
            }
        }
    }

    std::vector<bool> used(data.colors.size(), false);
    // Built even for an unusable picture size, where the clamped grid has one cell per side that
    // collapsed; FindTappable is not called then.
    const RegionGrid grid(data);
    for (size_t i = 0; i < data.regions.size(); ++i) {
        const Region& r = data.regions[i];
        const int32_t ri = int32_t(i);
        report.pointCount += r.points.size();
        report.triangleCount += r.triangles.size() / 3;
        if (r.id != ri)
            add(LevelCheck::RegionIds, ri, Format("Region {0} has the id {1}.", i, r.id));
        if (r.colorIndex >= 0 && size_t(r.colorIndex) < used.size())
            used[size_t(r.colorIndex)] = true;
        if (r.triangles.size() % 3 != 0)
            add(LevelCheck::TriangleCount, ri,
                Format("Region {0} has {1} triangle entries, not a multiple of 3.", i, r.triangles.size()));
        // The loop stops before an incomplete last triple, so the leftover entries reported above
        // are never read as a triangle.
        for (size_t t = 0; t + 2 < r.triangles.size(); t += 3) {
            int32_t ia = r.triangles[t], ib = r.triangles[t + 1], ic = r.triangles[t + 2];
            bool repeated = ia == ib || ib == ic || ia == ic;
            // The corners are read only after their indices have been checked. The area is
            // compared with exactly zero, so a very thin triangle still passes.
            bool flat = !repeated && ValidIndex(r, ia) && ValidIndex(r, ib) && ValidIndex(r, ic) &&
                        Cross(Absolute(r, size_t(ia)), Absolute(r, size_t(ib)), Absolute(r, size_t(ic))) == 0;
            if (repeated || flat)
                add(LevelCheck::DegenerateTriangle, ri,
                    Format("Region {0} triangle {1} ({2}, {3}, {4}) has no area.", i, t / 3, ia, ib, ic));
        }
        // The checks below are about tapping and numbering, which concern only regions with a
        // colour.
        if (r.colorIndex < 0)
            continue;
        // A region without triangles gets this one issue; the number and tap checks would only
        // repeat it.
        if (r.triangles.size() < 3)
            add(LevelCheck::EmptyRegion, ri,
                Format("Region {0} has colour {1} but no triangle.", i, r.colorIndex));
        else if (!NumberInsideRegion(r))
            add(LevelCheck::NumberOutside, ri,
                Format("Region {0} number point ({1}, {2}) is outside the region.", i, r.numberX, r.numberY));
        int32_t tx = 0, ty = 0;
        // A picture without pixels has no tap at all; its size is the one problem to report.
        if (pictureUsable && r.triangles.size() >= 3 && !FindTappable(data, grid, i, tx, ty))
            add(LevelCheck::NoTappablePixel, ri,
                Format("Region {0} has no pixel a tap can colour: no whole pixel of it lies strictly inside "
                       "one of its triangles and outside every region before it.",
                       i));
    }
    for (size_t k = 0; k < used.size(); ++k)
        if (!used[k])
            add(LevelCheck::UnusedColor, -1, Format("Colour {0} is used by no region.", k));
    // The distance is rounded to one decimal for the message only, so 7.46 is shown as 7.5;
    // PaletteSpacing has already judged the colours by then.
    for (const PaletteFinding& f : PaletteSpacing::Check(data.colors)) {
        if (f.kind == PaletteFinding::Kind::NearWhite)
            add(LevelCheck::ColorNearWhite, -1,
                Format(
                    "Colour {0} is delta E {1} from the white of uncoloured regions (at least {2} needed).",
                    f.a, std::round(f.deltaE * 10) / 10, PaletteSpacing::MinWhiteDistance));
        else
            add(LevelCheck::SimilarColors, -1,
                Format("Colours {0} and {1} are delta E {2} apart (at least {3} needed).", f.a, f.b,
                       std::round(f.deltaE * 10) / 10, PaletteSpacing::MinDistance));
    }
    return report;
}

} // namespace Cobaltine::Tintwork
