#pragma once
// A grid over the region bounds of a level, so that a tap looks only at the regions whose bounds
// can hold the tapped pixel instead of walking every region. Each cell lists, in region order,
// the regions whose bounds meet it; regions whose bounds cover a large share of the grid, or lie
// where float arithmetic on pixel coordinates is no longer exact (beyond +-2^24), are kept in one
// list that every lookup also walks. Candidates come out in region order, so the first candidate
// that holds a pixel is the first region in list order that holds it: the same answer as the
// plain walk.
//
// The index also keeps each region's bounds as floats and its triangles packed eight to a group
// (Math::PackTriangles), so Holds answers the colouring rule's pixel test from a few contiguous
// lines instead of following triangle entries into the point list. About 24 bytes a triangle (and
// the unused lanes of each region's last group) plus 24 a region; the list it was built from must
// not change while the index is used (attached level files are immutable). The largest shipped
// picture (13,283 triangles in 333 regions) costs about 350 KB.
//
// Coordinates are picture pixels (origin bottom-left, y up); bounds are inclusive. The index refers
// to regions by position in the list it was built from; it holds no pointer into it.
#include "common/Math.h"
#include "levels/Region.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Cobaltine::Tintwork {

class RegionIndex {
public:
    RegionIndex() = default;
    explicit RegionIndex(std::span<const Region> regions) { Build(regions); }

    void Build(std::span<const Region> regions);
    void Clear();
    size_t RegionCount() const { return regionCount; }

    // Calls visit(regionIndex) for every region whose bounds may hold pixel (x, y), in increasing
    // region order, until visit returns true; returns that region's index, or -1.
    template <class Visit> int FindFirst(int x, int y, Visit visit) const;
    // Whether region i holds pixel (x, y) by the colouring rule (GameManager::IsPixelInRegion): the
    // same float comparisons on the same values, from the index's packed copy.
    bool Holds(int i, int x, int y) const {
        const Packed& r = packed[size_t(i)];
        const float px = float(x), py = float(y);
        if (!Math::RectangleContainsPoint(Vec2(px, py), r.minX, r.minY, r.maxX, r.maxY))
            return false;
        return Math::AnyPackedTriangleContainsPoint(
            Vec2(px - r.minX, py - r.minY),
            std::span<const Math::TriangleGroup>(groups.data() + r.firstGroup, r.groupCount));
    }
    // The first region in list order that holds pixel (x, y), or -1.
    int FindRegion(int x, int y) const {
        return FindFirst(x, y, [&](int i) { return Holds(i, x, y); });
    }
    // How many candidates a lookup of (x, y) walks at most (benchmarks).
    size_t CandidateCount(int x, int y) const;
    // What a lookup reads per candidate it visits besides triangle groups: its list entry and its
    // packed record (benchmarks count the bytes a walk reads).
    static constexpr size_t CandidateBytes = sizeof(uint32_t) + 4 * sizeof(float) + 2 * sizeof(uint32_t);
    // Bytes held, allocated capacity included.
    size_t MemoryBytes() const;

private:
    // The cell's list of regions for pixel (x, y); empty outside the grid.
    std::span<const uint32_t> Cell(int x, int y) const {
        const int64_t dx = int64_t(x) - originX, dy = int64_t(y) - originY;
        // Negative offsets turn into huge unsigned ones; an empty grid spans nothing.
        if (uint64_t(dx) >= uint64_t(spanX) || uint64_t(dy) >= uint64_t(spanY))
            return {};
        const int64_t c = Quotient(dx, cellW, inverseW), r = Quotient(dy, cellH, inverseH);
        const size_t k = size_t(r) * size_t(columns) + size_t(c);
        return {entries.data() + cellStart[k], entries.data() + cellStart[k + 1]};
    }

    // d / size for 0 <= d < 2^31: a multiplication by the reciprocal, off by at most one either
    // way, then corrected (a 64-bit division costs tens of cycles, twice a lookup).
    static int64_t Quotient(int64_t d, int64_t size, double inverse) {
        int64_t q = int64_t(double(d) * inverse);
        if (q * size > d)
            --q;
        else if ((q + 1) * size <= d)
            ++q;
        return q;
    }

    size_t regionCount = 0;
    int64_t originX = 0, originY = 0; // lower corner of the grid, pixels
    int64_t cellW = 1, cellH = 1;     // pixels per cell
    int64_t spanX = 0, spanY = 0;     // columns * cellW, rows * cellH: pixels the grid spans
    double inverseW = 1, inverseH = 1;
    int columns = 0, rows = 0;
    std::vector<uint32_t> cellStart; // columns * rows + 1 offsets into entries
    std::vector<uint32_t> entries;   // region indices, increasing within a cell
    std::vector<uint32_t> always;    // region indices walked by every lookup, increasing
    struct Packed {
        float minX, minY, maxX, maxY; // the bounds as the rule converts them
        uint32_t firstGroup, groupCount;
    };
    static_assert(sizeof(Packed) + sizeof(uint32_t) == CandidateBytes);
    std::vector<Packed> packed;              // one per region, in region order
    std::vector<Math::TriangleGroup> groups; // every region's triangles, region after region
};

template <class Visit> int RegionIndex::FindFirst(int x, int y, Visit visit) const {
    const std::span<const uint32_t> cell = Cell(x, y);
    if (always.empty()) {
        for (const uint32_t next : cell)
            if (visit(int(next)))
                return int(next);
        return -1;
    }
    // Merge the cell's list and the always-list in region order.
    size_t i = 0, j = 0;
    while (i < cell.size() || j < always.size()) {
        uint32_t next;
        if (j == always.size() || (i < cell.size() && cell[i] < always[j]))
            next = cell[i++];
        else
            next = always[j++];
        if (visit(int(next)))
            return int(next);
    }
    return -1;
}

} // namespace Cobaltine::Tintwork
