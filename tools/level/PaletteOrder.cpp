/*
 * Works on a permutation of palette positions and leaves the level untouched until the order is
 * final. A greedy pass builds the permutation, a swapping pass improves it, and the last step
 * applies it to the colours and the regions together, so that each region keeps its colour under a
 * new number.
 */
#include "PaletteOrder.h"

#include "authoring/LABColor.h"

#include <cmath>
#include <utility>
#include <vector>

namespace LevelTool {

double PaletteOrder::DeltaE(const Cobaltine::RgbaColor& a, const Cobaltine::RgbaColor& b) {
    LABColor p(a), q(b);
    return std::sqrt(double(p.l - q.l) * (p.l - q.l) + double(p.a - q.a) * (p.a - q.a) +
                     double(p.b - q.b) * (p.b - q.b));
}

void PaletteOrder::SpreadNeighbours(Cobaltine::Tintwork::LevelFileData& data) {
    const size_t n = data.colors.size();
    // Position 0 is fixed, so with fewer than three colours there is no other order to choose.
    if (n < 3)
        return;
    std::vector<size_t> order = {0};
    std::vector<bool> placed(n, false);
    placed[0] = true;
    while (order.size() < n) {
        const auto& previous = data.colors[order.back()];
        // The value n is no valid index and stands for "none yet".
        size_t pick = n, farthest = n;
        // Starting below zero lets even a distance of 0 set farthest, so exact duplicates still
        // get placed.
        double best = -1;
        for (size_t c = 0; c < n; ++c) {
            if (placed[c])
                continue;
            const double d = DeltaE(previous, data.colors[c]);
            if (pick == n && d >= MinNeighbourDeltaE)
                pick = c;
            if (d > best) {
                best = d;
                farthest = c;
            }
        }
        if (pick == n)
            pick = farthest;
        placed[pick] = true;
        order.push_back(pick);
    }
    // The greedy pass can leave close colours together at the end, where few are left to choose
    // from: swap swatches (never the first) while that lowers the number of close neighbours.
    auto closePairs = [&]() {
        int count = 0;
        for (size_t p = 0; p + 1 < n; ++p)
            count += DeltaE(data.colors[order[p]], data.colors[order[p + 1]]) < MinNeighbourDeltaE ? 1 : 0;
        return count;
    };
    int close = closePairs();
    // The search starts again after each swap that helps and undoes the others. It ends because
    // close falls by at least one each time.
    for (bool improved = true; close > 0 && improved;) {
        improved = false;
        for (size_t a = 1; a < n && !improved; ++a) {
            for (size_t b = a + 1; b < n && !improved; ++b) {
                std::swap(order[a], order[b]);
                const int now = closePairs();
                if (now < close) {
                    close = now;
                    improved = true;
                } else {
                    std::swap(order[a], order[b]);
                }
            }
        }
    }
    std::vector<int32_t> newIndex(n);
    std::vector<Cobaltine::RgbaColor> colors(n);
    for (size_t p = 0; p < n; ++p) {
        // This is the inverse of order, from old index to new: order {0, 2, 3, 1} gives newIndex
        // {0, 3, 1, 2}.
        newIndex[order[p]] = int32_t(p);
        colors[p] = data.colors[order[p]];
    }
    data.colors = std::move(colors);
    // Negative and out-of-range indices are left as they are.
    for (auto& region : data.regions)
        if (region.colorIndex >= 0 && size_t(region.colorIndex) < n)
            region.colorIndex = newIndex[size_t(region.colorIndex)];
}

} // namespace LevelTool
