#include "levels/RegionIndex.h"

#include <algorithm>
#include <cmath>

namespace Cobaltine::Tintwork {

namespace {
// Integers up to 2^24 are exact in float, so integer and float comparisons of bounds agree there.
constexpr int64_t ExactLimit = int64_t(1) << 24;

bool Exact(const RegionBounds& b) {
    auto ok = [](int32_t v) { return v > -ExactLimit && v < ExactLimit; };
    return ok(b.minX) && ok(b.maxX) && ok(b.minY) && ok(b.maxY);
}
} // namespace

void RegionIndex::Clear() {
    regionCount = 0;
    columns = rows = 0;
    spanX = spanY = 0;
    cellStart.clear();
    entries.clear();
    always.clear();
    packed.clear();
    groups.clear();
}

void RegionIndex::Build(std::span<const Region> regions) {
    Clear();
    regionCount = regions.size();
    packed.reserve(regions.size());
    size_t groupCount = 0;
    for (const Region& r : regions)
        groupCount += (r.triangles.size() / 3 + Math::TriangleGroup::Lanes - 1) / Math::TriangleGroup::Lanes;
    groups.reserve(groupCount);
    for (const Region& r : regions) {
        const RegionBounds& b = r.bounds;
        const uint32_t first = uint32_t(groups.size());
        const uint32_t count = uint32_t(Math::PackTriangles(r.points, r.triangles, groups));
        packed.push_back({float(b.minX), float(b.minY), float(b.maxX), float(b.maxY), first, count});
    }
    // The grid spans the union of the bounds it indexes; empty bounds hold no pixel at all.
    int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    size_t gridded = 0;
    for (const Region& r : regions) {
        const RegionBounds& b = r.bounds;
        if (!Exact(b) || b.minX > b.maxX || b.minY > b.maxY)
            continue;
        x0 = std::min<int64_t>(x0, b.minX), y0 = std::min<int64_t>(y0, b.minY);
        x1 = std::max<int64_t>(x1, b.maxX), y1 = std::max<int64_t>(y1, b.maxY);
        ++gridded;
    }
    for (size_t i = 0; i < regions.size(); ++i)
        if (!Exact(regions[i].bounds))
            always.push_back(uint32_t(i));
    if (gridded == 0)
        return;
    // About one cell per region, cells about as square as the covered area allows.
    const int64_t w = x1 - x0 + 1, h = y1 - y0 + 1;
    const double target = std::max<double>(1, double(gridded));
    const double side = std::max(1.0, std::sqrt(double(w) * double(h) / target));
    cellW = std::max<int64_t>(1, int64_t(std::ceil(side)));
    cellH = cellW;
    columns = int(std::min<int64_t>((w + cellW - 1) / cellW, 4096));
    rows = int(std::min<int64_t>((h + cellH - 1) / cellH, 4096));
    cellW = (w + columns - 1) / columns;
    cellH = (h + rows - 1) / rows;
    // At most 2^25 pixels each way (exact bounds only), so lookups divide in doubles exactly enough.
    spanX = cellW * columns;
    spanY = cellH * rows;
    inverseW = 1.0 / double(cellW);
    inverseH = 1.0 / double(cellH);
    originX = x0;
    originY = y0;
    const size_t cells = size_t(columns) * size_t(rows);
    // A region over more than this many cells is walked by every lookup instead of being listed in
    // each of them (keeps the index near one entry per region).
    const int64_t wide = std::max<int64_t>(16, int64_t(cells / 8));

    struct Span {
        int c0, c1, r0, r1;
    };
    std::vector<Span> spans(regions.size(), Span{0, -1, 0, -1});
    std::vector<uint32_t> counts(cells + 1, 0);
    for (size_t i = 0; i < regions.size(); ++i) {
        const RegionBounds& b = regions[i].bounds;
        if (!Exact(b) || b.minX > b.maxX || b.minY > b.maxY)
            continue;
        Span s{int((b.minX - originX) / cellW), int((b.maxX - originX) / cellW),
               int((b.minY - originY) / cellH), int((b.maxY - originY) / cellH)};
        if (int64_t(s.c1 - s.c0 + 1) * int64_t(s.r1 - s.r0 + 1) > wide) {
            always.push_back(uint32_t(i));
            continue;
        }
        spans[i] = s;
        for (int r = s.r0; r <= s.r1; ++r)
            for (int c = s.c0; c <= s.c1; ++c)
                ++counts[size_t(r) * size_t(columns) + size_t(c)];
    }
    std::sort(always.begin(), always.end());
    cellStart.assign(cells + 1, 0);
    for (size_t k = 0; k < cells; ++k)
        cellStart[k + 1] = cellStart[k] + counts[k];
    entries.resize(cellStart[cells]);
    std::vector<uint32_t> fill(cellStart.begin(), cellStart.end() - 1);
    for (size_t i = 0; i < regions.size(); ++i) {
        const Span& s = spans[i];
        for (int r = s.r0; r <= s.r1; ++r)
            for (int c = s.c0; c <= s.c1; ++c)
                entries[fill[size_t(r) * size_t(columns) + size_t(c)]++] = uint32_t(i);
    }
}

size_t RegionIndex::MemoryBytes() const {
    return cellStart.capacity() * sizeof(uint32_t) + entries.capacity() * sizeof(uint32_t) +
           always.capacity() * sizeof(uint32_t) + packed.capacity() * sizeof(Packed) +
           groups.capacity() * sizeof(Math::TriangleGroup);
}

size_t RegionIndex::CandidateCount(int x, int y) const {
    return Cell(x, y).size() + always.size();
}

} // namespace Cobaltine::Tintwork
