/*
 * Turns triangulations into level regions, then orders them and derives the palette. MakeRegion
 * runs once per traced shape; Assemble takes the finished list and writes the level, and
 * KeepTappable later prunes it using the assembled order. Throughout Assemble, per-class arrays
 * share the class index, and merged classes are followed through groupOf until paletteIndexOf
 * turns them into colour numbers. Two pairs of lists must stay parallel: level.regions with
 * regionInfo, and level.colors with paletteClass.
 */
#include "authoring/LevelAssembler.h"

#include "authoring/PaletteItem.h"
#include "levels/LevelChecks.h"
#include "levels/PaletteSpacing.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

using Cobaltine::RgbaColor;
using Cobaltine::Vec2;
using Cobaltine::Tintwork::PaletteSpacing;
using Cobaltine::Tintwork::Region;
using Cobaltine::Tintwork::RegionBounds;

namespace Authoring {

namespace {
// Source pixels at least this deep inside their area count for the colour (edge pixels of
// anti-aliased art are blends).
constexpr float InteriorDepth = 1.5f;
// Reading-order bands per picture height.
constexpr int Bands = 12;
} // namespace

// The triangulation needs at least one point, because the extent found here is converted to int.
// The result may have no triangles left, which the compiler checks for before it uses the region.
Region LevelAssembler::MakeRegion(const Triangulation& t, int pictureWidth, int pictureHeight) {
    Region region;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (size_t i = 0; i < t.xs.size(); ++i) {
        minX = std::min(minX, t.xs[i]);
        maxX = std::max(maxX, t.xs[i]);
        minY = std::min(minY, t.ys[i]);
        maxY = std::max(maxY, t.ys[i]);
    }
    // Inclusive pixel bounds: every whole pixel strictly inside the polygon lies within them, and
    // the polygon lies within [min, max + 1].
    const int bx = std::clamp(int(std::floor(minX)), 0, pictureWidth - 1);
    const int by = std::clamp(int(std::floor(minY)), 0, pictureHeight - 1);
    // The upper bound is the last pixel touched, not the edge itself: a maxX of 5.0 gives 4 and
    // 5.2 gives 5. Clamping from bx up keeps the box at least one pixel wide.
    const int ex = std::clamp(int(std::ceil(maxX)) - 1, bx, pictureWidth - 1);
    const int ey = std::clamp(int(std::ceil(maxY)) - 1, by, pictureHeight - 1);
    region.bounds = RegionBounds(bx, by, ex, ey);
    region.points.reserve(t.xs.size());
    for (size_t i = 0; i < t.xs.size(); ++i)
        region.points.emplace_back(float(t.xs[i] - bx), float(t.ys[i] - by));
    // Stored points are 32-bit floats: a sliver triangle can lose its area in the conversion.
    region.triangles.reserve(t.triangles.size());
    // The three indices of a triangle stay valid when another triangle is left out, since points
    // are never removed.
    for (size_t k = 0; k + 2 < t.triangles.size(); k += 3) {
        const Vec2& a = region.points[size_t(t.triangles[k])];
        const Vec2& b = region.points[size_t(t.triangles[k + 1])];
        const Vec2& c = region.points[size_t(t.triangles[k + 2])];
        // Twice the signed area, taken from the rounded float points rather than from the
        // triangulation's doubles, so it tests what will be stored.
        const double cross =
            (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
        if (cross != 0)
            region.triangles.insert(region.triangles.end(),
                                    {t.triangles[k], t.triangles[k + 1], t.triangles[k + 2]});
    }
    return region;
}

// Every info.classIndex and info.segment must index out.classes and out.regions. The list is taken
// by value because it is sorted and its regions are moved out.
void LevelAssembler::Assemble(std::vector<BuiltRegion> built, CompiledLevel& out) {
    const ColorClasses& classes = out.classes;
    const RegionMap& map = out.regions;
    const size_t classCount = classes.classColors.size();

    // These totals decide which colour survives a merge and the palette order. Area is that of the
    // whole segment, including edge pixels that are left out of the colour.
    std::vector<int64_t> regionCount(classCount, 0), area(classCount, 0);
    for (const BuiltRegion& b : built) {
        ++regionCount[size_t(b.info.classIndex)];
        area[size_t(b.info.classIndex)] += map.segments[size_t(b.info.segment)].area;
    }

    // Colour of each class: each region's interior source pixels become one PaletteItem, and a
    // class's regions merge by pixel count.
    std::vector<std::optional<PaletteItem>> items(classCount);
    for (const BuiltRegion& b : built) {
        const Segment& seg = map.segments[size_t(b.info.segment)];
        double sum[3] = {0, 0, 0};
        std::vector<int> xs, ys;
        for (int row = seg.minRow; row <= seg.maxRow; ++row)
            for (int x = seg.minX; x <= seg.maxX; ++x) {
                const size_t i = size_t(row) * size_t(map.width) + size_t(x);
                // The segment's bounding box can also cover pixels of its neighbours, so label and
                // class must both match before a pixel counts.
                if (map.labelOf[i] != b.info.segment || classes.classOf[i] != b.info.classIndex ||
                    map.depth[i] < InteriorDepth)
                    continue;
                const RgbaColor& c = classes.uniqueColors[classes.colorOf[i]];
                sum[0] += c.r;
                sum[1] += c.g;
                sum[2] += c.b;
                xs.push_back(x);
                ys.push_back(row);
            }
        // A region too thin to have interior pixels adds nothing here; its class may still get a
        // colour from its other regions.
        if (xs.empty())
            continue;
        const double n = double(xs.size());
        PaletteItem item(RgbaColor(float(sum[0] / n), float(sum[1] / n), float(sum[2] / n), 1.0f));
        item.AddCoords(xs, ys);
        auto& slot = items[size_t(b.info.classIndex)];
        if (slot)
            slot->Merge(item);
        else
            slot = std::move(item);
    }
    // A class whose regions are all that thin falls back to its class colour. Every class with
    // regions then has an item, which show and the merging below dereference.
    for (size_t c = 0; c < classCount; ++c)
        if (regionCount[c] > 0 && !items[c])
            items[c] = PaletteItem(classes.classColors[c], 0, 0);

    // Palette colours a player can tell apart: classes whose colours (as they will be shown, near
    // whites tinted away from the white of uncoloured regions) are closer than the palette spacing
    // become one colour, closest pair first, until every pair is far enough apart.
    std::vector<int32_t> groupOf(classCount);
    // Each class starts as its own group, named by its class index. Only classes that have regions
    // enter groups, so the others can neither merge nor take a colour number.
    std::iota(groupOf.begin(), groupOf.end(), 0);
    std::vector<int32_t> groups;
    for (size_t c = 0; c < classCount; ++c)
        if (regionCount[c] > 0)
            groups.push_back(int32_t(c));
    std::vector<RgbaColor> shown(classCount);
    const auto show = [&](int32_t g) {
        shown[size_t(g)] = PaletteSpacing::AwayFromWhite(items[size_t(g)]->Color());
    };
    for (int32_t g : groups)
        show(g);
    // Each pass merges one pair and measures all pairs again, because a merged colour can move
    // close to a third one. The loop ends because every merge removes a group.
    for (;;) {
        // Starting at the limit with a strict comparison means best drops only for a pair that is
        // too close; if it is unchanged, nothing is left to merge.
        float best = PaletteSpacing::MinDistance;
        size_t bi = 0, bj = 0;
        for (size_t i = 0; i < groups.size(); ++i)
            for (size_t j = i + 1; j < groups.size(); ++j) {
                const float d = PaletteSpacing::DeltaE(shown[size_t(groups[i])], shown[size_t(groups[j])]);
                if (d < best) {
                    best = d;
                    bi = i;
                    bj = j;
                }
            }
        if (best >= PaletteSpacing::MinDistance)
            break;
        // The group with more regions (then more area) keeps its place and takes the other in.
        int32_t keep = groups[bi], gone = groups[bj];
        // Pairs compare by region count first: 5 regions with area 100 win over 4 regions with
        // area 900. On a full tie the group earlier in the list stays.
        if (std::make_pair(regionCount[size_t(gone)], area[size_t(gone)]) >
            std::make_pair(regionCount[size_t(keep)], area[size_t(keep)]))
            std::swap(keep, gone);
        items[size_t(keep)]->Merge(*items[size_t(gone)]);
        regionCount[size_t(keep)] += regionCount[size_t(gone)];
        area[size_t(keep)] += area[size_t(gone)];
        // Classes that joined the lost group earlier are redirected too, so groupOf leads to a
        // surviving group in a single step.
        for (int32_t& g : groupOf)
            if (g == gone)
                g = keep;
        groups.erase(std::find(groups.begin(), groups.end(), gone));
        ++out.mergedColors;
        // Only the surviving group's colour has changed, so the other cached colours stay valid.
        show(keep);
    }

    // Palette order: most regions first, then most area.
    std::vector<int32_t> order = groups;
    // The final tie-break on class index leaves no two entries equal, so the order does not depend
    // on how std::sort treats ties.
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        if (regionCount[size_t(a)] != regionCount[size_t(b)])
            return regionCount[size_t(a)] > regionCount[size_t(b)];
        return area[size_t(a)] != area[size_t(b)] ? area[size_t(a)] > area[size_t(b)] : a < b;
    });
    std::vector<int32_t> paletteIndexOf(classCount, -1);
    for (size_t p = 0; p < order.size(); ++p)
        paletteIndexOf[size_t(order[p])] = int32_t(p);
    // Overwriting in place works because a surviving group maps to itself and its entry keeps its
    // value. Classes without regions stay at -1.
    for (size_t c = 0; c < classCount; ++c)
        paletteIndexOf[c] = paletteIndexOf[size_t(groupOf[c])];

    // Region order: reading order of the number points.
    const int height = map.height;
    // A height of 1200 gives bands of 100 pixels. The minimum of 1 avoids dividing by zero for
    // pictures less than 12 pixels high.
    const int band = std::max(1, height / Bands);
    std::stable_sort(built.begin(), built.end(), [&](const BuiltRegion& a, const BuiltRegion& b) {
        // Picture y points up, so it is flipped to count from the top: with height 1200, y 1150
        // falls in band 0 and y 1050 in band 1.
        const int bandA = (height - 1 - a.region.numberY) / band,
                  bandB = (height - 1 - b.region.numberY) / band;
        if (bandA != bandB)
            return bandA < bandB;
        if (a.region.numberX != b.region.numberX)
            return a.region.numberX < b.region.numberX;
        return a.region.numberY > b.region.numberY;
    });

    out.level = {};
    out.level.imageWidth = map.width;
    out.level.imageHeight = map.height;
    out.paletteClass = order;
    // The level file stores whole 0..255 channels; keep exactly what the file will hold.
    for (int32_t g : order)
        out.level.colors.push_back(shown[size_t(g)]);
    out.regionInfo.clear();
    // Only now does colorIndex change from class index to palette position; ids follow the sorted
    // order.
    for (BuiltRegion& b : built) {
        b.region.id = int32_t(out.level.regions.size());
        b.region.colorIndex = paletteIndexOf[size_t(b.info.classIndex)];
        out.level.regions.push_back(std::move(b.region));
        out.regionInfo.push_back(b.info);
    }
}

// Must run after the transparent regions are appended, since the tappable pixels are worked out
// from the whole list. regionInfo must have an entry for each region.
int LevelAssembler::KeepTappable(CompiledLevel& out) {
    auto& data = out.level;
    const auto pixels = Cobaltine::Tintwork::LevelChecks::TappablePixels(data);
    std::vector<Region> regions;
    std::vector<CompiledRegionInfo> info;
    int dropped = 0;
    for (size_t i = 0; i < data.regions.size(); ++i) {
        Region& r = data.regions[i];
        // Regions with a negative colorIndex are kept without the test, and their number point is
        // left alone.
        if (r.colorIndex >= 0 && !pixels[i].found) {
            ++dropped;
            continue;
        }
        if (r.colorIndex >= 0) {
            r.numberX = pixels[i].x;
            r.numberY = pixels[i].y;
        }
        r.id = int32_t(regions.size());
        regions.push_back(std::move(r));
        info.push_back(out.regionInfo[i]);
    }
    // The regions were already moved out, so they go back even when none was dropped. The palette
    // and regionInfo still match and need no change.
    if (dropped == 0) {
        data.regions = std::move(regions);
        return 0;
    }
    // Here -1 marks an unused colour and 0 a used one, until the next loop replaces each mark with
    // the new position. If the middle of three colours is unused, the result is 0, -1, 1.
    std::vector<int32_t> newIndex(data.colors.size(), -1);
    for (const Region& r : regions)
        if (r.colorIndex >= 0)
            newIndex[size_t(r.colorIndex)] = 0;
    std::vector<Cobaltine::RgbaColor> colors;
    std::vector<int32_t> paletteClass;
    for (size_t c = 0; c < data.colors.size(); ++c)
        if (newIndex[c] == 0) {
            newIndex[c] = int32_t(colors.size());
            colors.push_back(data.colors[c]);
            paletteClass.push_back(out.paletteClass[c]);
        }
    for (Region& r : regions)
        if (r.colorIndex >= 0)
            r.colorIndex = newIndex[size_t(r.colorIndex)];
    data.colors = std::move(colors);
    data.regions = std::move(regions);
    out.paletteClass = std::move(paletteClass);
    out.regionInfo = std::move(info);
    return dropped;
}

} // namespace Authoring
