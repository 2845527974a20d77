#pragma once
// Numbering of a compiled level's palette for the palette bar: the compiler's order (most regions
// first) is kept where it can be, but a colour is never placed next to one it barely differs
// from, so neighbouring swatches (and their numbers) always look different.
#include "levels/LevelFileData.h"

namespace LevelTool {

class PaletteOrder {
public:
    // Consecutive palette colours at least this far apart (CIE 1976 delta E) where possible.
    static constexpr double MinNeighbourDeltaE = 12.0;

    // Reorders data.colors and renumbers every region's colorIndex to match. Greedy: each next
    // swatch is the earliest remaining colour far enough from the previous one, or the remaining
    // colour farthest from it when none is; then pairs of swatches after the first are swapped
    // while that leaves fewer close neighbours.
    static void SpreadNeighbours(Cobaltine::Tintwork::LevelFileData& data);
    static double DeltaE(const Cobaltine::RgbaColor& a, const Cobaltine::RgbaColor& b);
};

} // namespace LevelTool
