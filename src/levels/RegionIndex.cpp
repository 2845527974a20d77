#include "levels/RegionIndex.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The pixel test is defined on 32-bit products rounded one by one (see Math.cpp): no contraction
// into fused multiply-adds in the lookups compiled here.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

#include "common/PackedTriangleLanes.h" // after the pragma: its inline kernel is compiled under it

namespace Cobaltine::Tintwork {

namespace {
// Integers up to 2^24 are exact in float, so integer and float comparisons of bounds agree there.
constexpr int64_t ExactLimit = int64_t(1) << 24;

bool Exact(const RegionBounds& b) {
    auto ok = [](int32_t v) { return v > -ExactLimit && v < ExactLimit; };
    return ok(b.minX) && ok(b.maxX) && ok(b.minY) && ok(b.maxY);
}

bool Empty(const RegionBounds& b) {
    return b.minX > b.maxX || b.minY > b.maxY;
}

// The rule's bounds test on a record: minX <= x <= maxX and minY <= y <= maxY, the upper bounds
// compared negated (negation is exact).
bool BoundsHold(const RegionIndex::Candidate& c, float x, float y) {
    return c.minX <= x && c.minY <= y && c.negMaxX <= -x && c.negMaxY <= -y;
}
} // namespace

// The lookups, one per width of float lanes; a friend of the index, so the wide one can be compiled
// for its own target as a whole (the cell, the bounds and every group inlined in one function).
struct RegionWalk {
    using Candidate = RegionIndex::Candidate;

    static int Narrow(const RegionIndex& index, int x, int y) {
        const float fx = float(x), fy = float(y);
        return index.WalkCandidates(x, y, [&](const Candidate& c) {
            return BoundsHold(c, fx, fy) &&
                   Math::AnyPackedTriangleContainsPoint(
                       Vec2(fx - c.minX, fy - c.minY), std::span<const Math::TriangleGroup>(
                                                           index.groups.data() + c.firstGroup, c.groupCount));
        });
    }

#if defined(PACKED_LANES_WIDE)
    // q holds (x, y, -x, -y): one comparison tests the four bounds; q - bounds starts with the pixel
    // relative to the lower corner, as the rule subtracts it.
    PACKED_LANES_WIDE_TARGET static bool HoldsWide(const Math::TriangleGroup* groups, const Candidate& c,
                                                   __m128 q) {
        const __m128 bounds = _mm_load_ps(&c.minX);
        if (_mm_movemask_ps(_mm_cmple_ps(bounds, q)) != 0xF)
            return false;
        __m256 px, py;
        PackedTriangleLanes::Broadcast(_mm_sub_ps(q, bounds), px, py);
        return PackedTriangleLanes::AnyGroupHolds(px, py, groups + c.firstGroup, c.groupCount);
    }

    // The lookup of a level whose every region is listed in the cells it meets (every shipped one):
    // one list, nothing to merge.
    PACKED_LANES_WIDE_TARGET static int Wide(const RegionIndex& index, int x, int y) {
        if (!index.always.empty())
            return WideMerged(index, x, y);
        const __m128 q = Probe(x, y);
        const Math::TriangleGroup* groups = index.groups.data();
        for (const Candidate& c : index.Cell(x, y))
            if (HoldsWide(groups, c, q))
                return int(c.region);
        return -1;
    }

    // The cell's list and the always-list merged in region order (RegionIndex::WalkCandidates); out
    // of line, so that the single list's lookup stays short.
    PACKED_LANES_WIDE_TARGET __attribute__((noinline)) static int WideMerged(const RegionIndex& index, int x,
                                                                             int y) {
        const __m128 q = Probe(x, y);
        const Math::TriangleGroup* groups = index.groups.data();
        const std::span<const Candidate> cell = index.Cell(x, y);
        const std::span<const Candidate> always = index.always;
        size_t i = 0, j = 0;
        while (i < cell.size() || j < always.size()) {
            const Candidate& next =
                j == always.size() || (i < cell.size() && cell[i].region < always[j].region) ? cell[i++]
                                                                                             : always[j++];
            if (HoldsWide(groups, next, q))
                return int(next.region);
        }
        return -1;
    }

    // (x, y, -x, -y) as the rule converts the pixel to float.
    PACKED_LANES_WIDE_TARGET static __m128 Probe(int x, int y) {
        const float fx = float(x), fy = float(y);
        return _mm_setr_ps(fx, fy, -fx, -fy);
    }
#endif
};

int RegionIndex::FindRegion(int x, int y, bool wide) const {
#if defined(PACKED_LANES_WIDE)
    if (wide && wideLanes)
        return RegionWalk::Wide(*this, x, y);
#endif
    (void)wide;
    return RegionWalk::Narrow(*this, x, y);
}

void RegionIndex::Clear() {
    regionCount = 0;
    originX = originY = 0;
    spanX = spanY = 0;
    shift = columns = 0;
    cellStart.clear();
    records.clear();
    always.clear();
    groups.clear();
}

void RegionIndex::Build(std::span<const Region> regions) {
    Clear();
    regionCount = regions.size();
    wideLanes = Math::HasWideLanes();
    size_t groupCount = 0;
    for (const Region& r : regions)
        groupCount += (r.triangles.size() / 3 + Math::TriangleGroup::Lanes - 1) / Math::TriangleGroup::Lanes;
    groups.reserve(groupCount);
    std::vector<Candidate> own;
    own.reserve(regions.size());
    for (size_t i = 0; i < regions.size(); ++i) {
        const Region& r = regions[i];
        const RegionBounds& b = r.bounds;
        const uint32_t first = uint32_t(groups.size());
        const uint32_t count = uint32_t(Math::PackTriangles(r.points, r.triangles, groups));
        own.push_back(
            {float(b.minX), float(b.minY), -float(b.maxX), -float(b.maxY), uint32_t(i), first, count, 0});
    }
    // The grid spans the union of the bounds it indexes; empty bounds hold no pixel at all.
    int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    size_t gridded = 0;
    for (const Region& r : regions) {
        const RegionBounds& b = r.bounds;
        if (!Exact(b) || Empty(b))
            continue;
        x0 = std::min<int64_t>(x0, b.minX), y0 = std::min<int64_t>(y0, b.minY);
        x1 = std::max<int64_t>(x1, b.maxX), y1 = std::max<int64_t>(y1, b.maxY);
        ++gridded;
    }
    std::vector<uint32_t> walkedAlways;
    for (size_t i = 0; i < regions.size(); ++i)
        if (!Exact(regions[i].bounds))
            walkedAlways.push_back(uint32_t(i));
    auto keepAlways = [&] {
        std::sort(walkedAlways.begin(), walkedAlways.end());
        always.reserve(walkedAlways.size());
        for (const uint32_t i : walkedAlways)
            always.push_back(own[i]);
    };
    if (gridded == 0) {
        keepAlways();
        return;
    }
    // About one cell per region, square cells of a power of two pixels (the nearest to the side
    // that gives that count), at most 4096 each way. Exact bounds span less than 2^25 pixels, so
    // the spans stay below 2^26.
    const int64_t w = x1 - x0 + 1, h = y1 - y0 + 1;
    const double side = std::max(1.0, std::sqrt(double(w) * double(h) / double(gridded)));
    shift = uint32_t(std::max<long>(0, std::lround(std::log2(side))));
    while (((w - 1) >> shift) + 1 > 4096 || ((h - 1) >> shift) + 1 > 4096)
        ++shift;
    columns = uint32_t(((w - 1) >> shift) + 1);
    const uint32_t rows = uint32_t(((h - 1) >> shift) + 1);
    spanX = columns << shift;
    spanY = rows << shift;
    originX = uint32_t(int32_t(x0));
    originY = uint32_t(int32_t(y0));
    const size_t cells = size_t(columns) * size_t(rows);

    struct Span {
        uint32_t c0, c1, r0, r1;
        size_t Cells() const { return size_t(c1 - c0 + 1) * size_t(r1 - r0 + 1); }
    };
    std::vector<Span> spans(regions.size(), Span{1, 0, 1, 0});
    std::vector<bool> listed(regions.size(), false);
    // A region over more than this many cells is wide: it is listed in each of its cells only if
    // all regions together stay within the budget of records (a picture's background then costs
    // one record per cell and no merge), and otherwise walked by every lookup.
    const size_t wide = std::max<size_t>(16, cells / 8);
    const size_t budget = 4 * (gridded + cells);
    size_t total = 0;
    for (size_t i = 0; i < regions.size(); ++i) {
        const RegionBounds& b = regions[i].bounds;
        if (!Exact(b) || Empty(b))
            continue;
        spans[i] = {uint32_t((b.minX - x0) >> shift), uint32_t((b.maxX - x0) >> shift),
                    uint32_t((b.minY - y0) >> shift), uint32_t((b.maxY - y0) >> shift)};
        listed[i] = true;
        total += spans[i].Cells();
    }
    if (total > budget)
        for (size_t i = 0; i < regions.size(); ++i)
            if (listed[i] && spans[i].Cells() > wide) {
                listed[i] = false;
                walkedAlways.push_back(uint32_t(i));
            }
    keepAlways();
    std::vector<uint32_t> counts(cells, 0);
    for (size_t i = 0; i < regions.size(); ++i) {
        if (!listed[i])
            continue;
        const Span& s = spans[i];
        for (uint32_t r = s.r0; r <= s.r1; ++r)
            for (uint32_t c = s.c0; c <= s.c1; ++c)
                ++counts[size_t(r) * columns + c];
    }
    cellStart.assign(cells + 1, 0);
    for (size_t k = 0; k < cells; ++k)
        cellStart[k + 1] = cellStart[k] + counts[k];
    records.resize(cellStart[cells]);
    std::vector<uint32_t> fill(cellStart.begin(), cellStart.end() - 1);
    for (size_t i = 0; i < regions.size(); ++i) {
        if (!listed[i])
            continue;
        const Span& s = spans[i];
        for (uint32_t r = s.r0; r <= s.r1; ++r)
            for (uint32_t c = s.c0; c <= s.c1; ++c)
                records[fill[size_t(r) * columns + c]++] = own[i];
    }
}

size_t RegionIndex::MemoryBytes() const {
    return cellStart.capacity() * sizeof(uint32_t) + records.capacity() * sizeof(Candidate) +
           always.capacity() * sizeof(Candidate) + groups.capacity() * sizeof(Math::TriangleGroup);
}

size_t RegionIndex::CandidateCount(int x, int y) const {
    return Cell(x, y).size() + always.size();
}

RegionIndex::Reads RegionIndex::CountReads(int x, int y) const {
    Reads reads;
    // FindRegion's own: which lanes to use; the grid's origin, spans, shift and columns; the starts
    // of the offsets, the records and the groups; both ends of the always-list.
    reads.bytes = sizeof(bool) + 6 * sizeof(uint32_t) + 3 * sizeof(void*) + 2 * sizeof(void*);
    if (uint32_t(x) - originX < spanX && uint32_t(y) - originY < spanY)
        reads.bytes += 2 * sizeof(uint32_t); // the cell's two offsets
    const float fx = float(x), fy = float(y);
    reads.found = WalkCandidates(x, y, [&](const Candidate& c) {
        ++reads.candidates;
        reads.bytes += 4 * sizeof(float);
        if (!always.empty())
            reads.bytes += sizeof(uint32_t); // the region number the merge compares
        if (!BoundsHold(c, fx, fy))
            return false;
        reads.bytes += 2 * sizeof(uint32_t); // where its groups are
        const Vec2 p(fx - c.minX, fy - c.minY);
        for (uint32_t k = 0; k < c.groupCount; ++k) {
            ++reads.groups;
            reads.bytes += sizeof(Math::TriangleGroup);
            if (Math::AnyPackedTriangleContainsPoint(p, {groups.data() + c.firstGroup + k, 1}))
                return true;
        }
        return false;
    });
    if (reads.found >= 0 && always.empty())
        reads.bytes += sizeof(uint32_t); // the number of the region found
    return reads;
}

} // namespace Cobaltine::Tintwork
