#pragma once
// A grid over the region bounds of a level, so that a tap looks only at the regions whose bounds
// can hold the tapped pixel instead of walking every region. Each cell lists, in region order, a
// record of every region whose bounds meet it (the bounds, where its triangles are); cells are a
// power of two pixels wide, so the cell of a pixel is two subtractions and two shifts. Regions whose
// bounds cover a large share of the grid are listed in every cell they meet while the index stays
// within a few records per region and cell, and otherwise kept in one list that every lookup also
// walks; so are regions whose bounds lie where float arithmetic on pixel coordinates is no longer
// exact (beyond +-2^24). Candidates come out in region order, so the first candidate that holds a
// pixel is the first region in list order that holds it: the same answer as the plain walk.
//
// The triangles are kept packed eight to a group (Math::PackTriangles), region after region, so a
// lookup answers the colouring rule's pixel test (GameManager::IsPixelInRegion: the same float
// comparisons on the same values) from a few contiguous lines instead of following triangle entries
// into the point list. About 24 bytes a triangle (and the unused lanes of each region's last group),
// 32 bytes a cell record and 4 a cell; the list it was built from must not change while the index
// is used (attached level files are immutable). MemoryBytes() tells what a level costs: the largest
// catalogue picture (13,283 triangles in 333 regions) about 390 KB.
//
// Coordinates are picture pixels (origin bottom-left, y up); bounds are inclusive. The index refers
// to regions by position in the list it was built from; it holds no pointer into it.
#include "common/Math.h"
#include "levels/Region.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Cobaltine::Tintwork {

struct RegionWalk;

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
    // The first region in list order that holds pixel (x, y) by the colouring rule, or -1: the
    // packed triangles tested in 256-bit lanes where the processor has them (wideLanes false takes
    // the narrower way even there: tests compare them).
    int FindRegion(int x, int y, bool wideLanes = true) const;
    // How many candidates a lookup of (x, y) walks at most (benchmarks).
    size_t CandidateCount(int x, int y) const;
    // What FindRegion(x, y) reads, field by field (benchmarks copy as many bytes as a reference):
    // the grid's fields, the cell's two offsets, each candidate's bounds, where the triangles of
    // each candidate whose bounds hold the pixel are and its groups up to the one that holds it, and
    // the number of the region found.
    struct Reads {
        size_t bytes = 0, candidates = 0, groups = 0;
        int found = -1;
    };
    Reads CountReads(int x, int y) const;
    // Bytes held, allocated capacity included.
    size_t MemoryBytes() const;

    // One region as a lookup sees it: its bounds as the rule converts them to float, the upper two
    // negated so that one four-lane comparison with (x, y, -x, -y) tests all four, and its groups.
    // 32 bytes, on a 32-byte boundary, so a record never straddles two cache lines.
    struct alignas(32) Candidate {
        float minX, minY, negMaxX, negMaxY;
        uint32_t region, firstGroup, groupCount, unused;
    };

private:
    friend struct RegionWalk;

    // The cell's records for pixel (x, y); empty outside the grid.
    std::span<const Candidate> Cell(int x, int y) const {
        // Modulo 2^32: the grid's origin and spans lie within +-2^26, so an offset below the span is
        // the true one (a pixel left of or below the origin wraps to a huge offset).
        const uint32_t dx = uint32_t(x) - originX, dy = uint32_t(y) - originY;
        if (dx >= spanX || dy >= spanY)
            return {};
        const size_t k = size_t(dy >> shift) * columns + (dx >> shift);
        return {records.data() + cellStart[k], records.data() + cellStart[k + 1]};
    }
    template <class Visit> int WalkCandidates(int x, int y, Visit visit) const;

    size_t regionCount = 0;
    // The grid: its lower corner (as the unsigned image of a pixel coordinate), the pixels it spans,
    // log2 of a cell's side in pixels, its columns. An empty grid spans nothing.
    uint32_t originX = 0, originY = 0;
    uint32_t spanX = 0, spanY = 0;
    uint32_t shift = 0, columns = 0;
    bool wideLanes = false;
    std::vector<uint32_t> cellStart; // columns * rows + 1 offsets into records
    std::vector<Candidate> records;  // every cell's records, cell after cell, increasing region within one
    std::vector<Candidate> always;   // records walked by every lookup, increasing region
    std::vector<Math::TriangleGroup> groups; // every region's triangles, region after region
};

template <class Visit> int RegionIndex::WalkCandidates(int x, int y, Visit visit) const {
    const std::span<const Candidate> cell = Cell(x, y);
    // Merge the cell's list and the always-list in region order.
    size_t i = 0, j = 0;
    while (i < cell.size() || j < always.size()) {
        const Candidate& next = j == always.size() || (i < cell.size() && cell[i].region < always[j].region)
                                    ? cell[i++]
                                    : always[j++];
        if (visit(next))
            return int(next.region);
    }
    return -1;
}

template <class Visit> int RegionIndex::FindFirst(int x, int y, Visit visit) const {
    return WalkCandidates(x, y, [&](const Candidate& c) { return visit(int(c.region)); });
}

} // namespace Cobaltine::Tintwork
