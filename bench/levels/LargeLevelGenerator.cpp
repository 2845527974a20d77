/*
 * Lays the regions out row by row on a nearly square grid and fills them from one random sequence
 * started from the shape's seed. Adding, removing or reordering a draw changes everything
 * generated after it. Polygon points are relative to their cell's corner, while bounds and number
 * positions are in image pixels.
 */
#include "LargeLevelGenerator.h"

#include <cmath>

namespace LevelBench {

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

LevelFileData GenerateLevel(const LevelShape& shape) {
    const int columns = static_cast<int>(std::ceil(std::sqrt(double(shape.regions))));
    const int cell = 32; // pixels per grid cell
    // Rounds up so a partly filled last row still counts: 5120 regions give 72 columns and 5191 /
    // 72 = 72 rows, a 2304 x 2304 image.
    const int rows = (shape.regions + columns - 1) / columns;
    LevelFileData data;
    data.imageWidth = columns * cell;
    data.imageHeight = rows * cell;
    uint32_t state = shape.seed * 2654435761u + 1;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int k = 0; k < shape.colors; ++k)
        data.colors.push_back(RgbaColor::FromBytes(int(next() % 256), int(next() % 256), int(next() % 256)));
    data.regions.reserve(size_t(shape.regions));
    const double twoPi = 6.283185307179586;
    for (int i = 0; i < shape.regions; ++i) {
        Region r;
        r.id = i;
        // Every colour is used once before any repeats, so the level stays sound for small counts.
        r.colorIndex = i < shape.colors ? i : int32_t(next() % uint32_t(shape.colors));
        const int x = (i % columns) * cell, y = (i / columns) * cell;
        r.bounds = RegionBounds(x, y, x + cell - 1, y + cell - 1);
        r.numberX = x + cell / 2;
        r.numberY = y + cell / 2;
        r.numberSize = 4 + int32_t(next() % 12);
        // Between 9.6 and about 14.4 pixels, below half a cell, so the ring never leaves its cell.
        const double radius = cell * (0.3 + 0.15 * double(next() % 100) / 100.0);
        for (int p = 0; p < shape.pointsPerRegion; ++p) {
            double a = twoPi * p / shape.pointsPerRegion;
            r.points.emplace_back(float(cell / 2 + radius * std::cos(a)),
                                  float(cell / 2 + radius * std::sin(a)));
        }
        // A ring of n points gives n - 2 triangles, all sharing point 0: 100 points give 98.
        for (int p = 1; p + 1 < shape.pointsPerRegion; ++p)
            r.triangles.insert(r.triangles.end(), {0, p, p + 1});
        data.regions.push_back(std::move(r));
    }
    return data;
}

} // namespace LevelBench
