/*
 * Seeds are placed first, one per grid cell in row order, and the pixel loop relies on that order
 * to find the seeds around a pixel by index. The nearest seed gives the pixel its colour, and the
 * second nearest decides whether the pixel lies on a dividing line instead. The random state is
 * local and starts from a constant, so the same arguments give the same picture on every call.
 */
#pragma once
// A deterministic stained-glass picture for the compiler benchmark: jittered Voronoi cells in 16
// flat colours, separated by dark lines about four pixels wide, like outlined source art.
#include "engine/Image.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace CompilerBench {

inline Engine::Image StainedGlass(int size, int cellsPerSide) {
    const Engine::Rgba8 palette[16] = {
        {231, 76, 60, 255},   {241, 196, 15, 255}, {46, 204, 113, 255}, {52, 152, 219, 255},
        {155, 89, 182, 255},  {230, 126, 34, 255}, {26, 188, 156, 255}, {236, 240, 241, 255},
        {149, 165, 166, 255}, {243, 156, 18, 255}, {192, 57, 43, 255},  {41, 128, 185, 255},
        {142, 68, 173, 255},  {39, 174, 96, 255},  {211, 84, 0, 255},   {250, 215, 160, 255}};
    const Engine::Rgba8 line{35, 30, 45, 255};
    const double cell = double(size) / cellsPerSide;
    uint32_t state = 12345u;
    // The state wraps at 32 bits; dropping its low 8 bits leaves 24, so the result is at least 0
    // and always below 1.
    const auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24);
    };
    std::vector<double> sx, sy;
    std::vector<int> colour;
    for (int j = 0; j < cellsPerSide; ++j)
        for (int i = 0; i < cellsPerSide; ++i) {
            // The jitter keeps a seed between 0.15 and 0.85 of its own cell: with 64-pixel cells,
            // the first column's seeds lie between x = 9.6 and 54.4. The pixel search below
            // depends on this.
            sx.push_back((i + 0.15 + 0.7 * next()) * cell);
            sy.push_back((j + 0.15 + 0.7 * next()) * cell);
            colour.push_back(int(next() * 16) % 16);
        }
    Engine::Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const int ci = int(px / cell), cj = int(py / cell);
            int best = -1, second = -1;
            double d1 = 1e300, d2 = 1e300;
            // Two cells each way are enough: the pixel's own seed is at most about 1.2 cells away,
            // while a seed three columns or rows off is at least 2.15.
            for (int dj = -2; dj <= 2; ++dj)
                for (int di = -2; di <= 2; ++di) {
                    const int i = ci + di, j = cj + dj;
                    if (i < 0 || j < 0 || i >= cellsPerSide || j >= cellsPerSide)
                        continue;
                    const int k = j * cellsPerSide + i;
                    const double d = (sx[size_t(k)] - px) * (sx[size_t(k)] - px) +
                                     (sy[size_t(k)] - py) * (sy[size_t(k)] - py);
                    if (d < d1) {
                        d2 = d1;
                        second = best;
                        d1 = d;
                        best = k;
                    } else if (d < d2) {
                        d2 = d;
                        second = k;
                    }
                }
            // Distance to the bisector of the two nearest seeds.
            const double gap = second < 0
                                   ? 1e300
                                   : (d2 - d1) / (2 * std::hypot(sx[size_t(second)] - sx[size_t(best)],
                                                                 sy[size_t(second)] - sy[size_t(best)]));
            const bool edge = x < 3 || y < 3 || x >= size - 3 || y >= size - 3;
            // The gap is in pixels, measured on both sides of the bisector, hence the four-pixel
            // lines. With seeds 40 apart and a pixel 18 from one on the line between them, (484 -
            // 324) / 80 = 2, just outside the line.
            image.SetPixel(x, y, gap < 2.0 || edge ? line : palette[colour[size_t(best)]]);
        }
    return image;
}

} // namespace CompilerBench
