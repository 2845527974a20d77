#pragma once
// Deterministic generated levels for benchmarks: a grid of cells, each one region whose polygon is
// a ring of points around the cell centre, triangulated as a fan. The content passes LevelChecks.
#include "levels/LevelFileData.h"

#include <cstdint>

namespace LevelBench {

struct LevelShape {
    int regions = 5120;
    int pointsPerRegion = 100; // at least 3
    int colors = 24;
    uint32_t seed = 1;
};

Cobaltine::Tintwork::LevelFileData GenerateLevel(const LevelShape& shape);

} // namespace LevelBench
