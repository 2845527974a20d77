#pragma once
// A grid over the region bounds of a level, so that a tap looks only at the regions whose bounds
// can hold the tapped pixel instead of walking every region. Each cell lists, in region order,
// the regions whose bounds meet it; regions whose bounds cover a large share of the grid, or lie
// where float arithmetic on pixel coordinates is no longer exact (beyond +-2^24), are kept in one
// list that every lookup also walks. Candidates come out in region order, so the first candidate
// that holds a pixel is the first region in list order that holds it: the same answer as the
// plain walk.
//
// Coordinates are picture pixels (origin bottom-left, y up); bounds are inclusive. The index refers
// to regions by position in the list it was built from; it holds no pointer into it.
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
    // How many candidates a lookup of (x, y) walks at most (benchmarks).
    size_t CandidateCount(int x, int y) const;

private:
    // The cell's list of regions for pixel (x, y); empty outside the grid.
    std::span<const uint32_t> Cell(int x, int y) const {
        if (columns == 0)
            return {};
        const int64_t dx = int64_t(x) - originX, dy = int64_t(y) - originY;
        if (dx < 0 || dy < 0)
            return {};
        const int64_t c = dx / cellW, r = dy / cellH;
        if (c >= columns || r >= rows)
            return {};
        const size_t k = size_t(r) * size_t(columns) + size_t(c);
        return {entries.data() + cellStart[k], entries.data() + cellStart[k + 1]};
    }

    size_t regionCount = 0;
    int64_t originX = 0, originY = 0; // lower corner of the grid, pixels
    int64_t cellW = 1, cellH = 1;     // pixels per cell
    int columns = 0, rows = 0;
    std::vector<uint32_t> cellStart; // columns * rows + 1 offsets into entries
    std::vector<uint32_t> entries;   // region indices, increasing within a cell
    std::vector<uint32_t> always;    // region indices walked by every lookup, increasing
};

template <class Visit> int RegionIndex::FindFirst(int x, int y, Visit visit) const {
    const std::span<const uint32_t> cell = Cell(x, y);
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
