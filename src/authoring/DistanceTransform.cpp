#include "authoring/DistanceTransform.h"

#include <algorithm>

namespace Authoring {

namespace {

constexpr float Far = 1e20f;

// One-dimensional transform of f (n samples) into d, using v and z as scratch.
void Transform1D(const float* f, float* d, int n, std::vector<int>& v, std::vector<float>& z) {
    int k = 0;
    v[0] = 0;
    z[0] = -Far;
    z[1] = Far;
    for (int q = 1; q < n; ++q) {
        float s;
        while (true) {
            const int p = v[size_t(k)];
            s = ((f[q] + float(q) * float(q)) - (f[p] + float(p) * float(p))) / (2.0f * float(q - p));
            if (s <= z[size_t(k)] && k > 0) {
                --k;
                continue;
            }
            break;
        }
        if (s <= z[size_t(k)]) {
            // k == 0 and the new parabola dominates the first one everywhere.
            v[0] = q;
            z[0] = -Far;
            z[1] = Far;
            continue;
        }
        ++k;
        v[size_t(k)] = q;
        z[size_t(k)] = s;
        z[size_t(k) + 1] = Far;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[size_t(k) + 1] < float(q))
            ++k;
        const int p = v[size_t(k)];
        d[q] = float(q - p) * float(q - p) + f[p];
    }
}

} // namespace

std::vector<float> DistanceTransform::SquaredDistances(const std::vector<uint8_t>& isSource, int width,
                                                       int height) {
    const size_t n = size_t(width) * size_t(height);
    std::vector<float> grid(n);
    for (size_t i = 0; i < n; ++i)
        grid[i] = isSource[i] ? 0.0f : Far;
    const int longest = std::max(width, height);
    std::vector<int> v(static_cast<size_t>(longest) + 1);
    std::vector<float> z(static_cast<size_t>(longest) + 2), f(static_cast<size_t>(longest));
    // Columns first, a block of adjacent columns at a time: each row of the block is one cache
    // line, where a column alone would touch a new line for every pixel.
    constexpr int Block = 16;
    std::vector<float> columns(size_t(Block) * size_t(height)), out(static_cast<size_t>(height));
    for (int x0 = 0; x0 < width; x0 += Block) {
        const int count = std::min(Block, width - x0);
        for (int y = 0; y < height; ++y) {
            const float* row = &grid[size_t(y) * size_t(width) + size_t(x0)];
            for (int k = 0; k < count; ++k)
                columns[size_t(k) * size_t(height) + size_t(y)] = row[k];
        }
        for (int k = 0; k < count; ++k) {
            float* column = &columns[size_t(k) * size_t(height)];
            Transform1D(column, out.data(), height, v, z);
            std::copy(out.begin(), out.end(), column);
        }
        for (int y = 0; y < height; ++y) {
            float* row = &grid[size_t(y) * size_t(width) + size_t(x0)];
            for (int k = 0; k < count; ++k)
                row[k] = columns[size_t(k) * size_t(height) + size_t(y)];
        }
    }
    for (int y = 0; y < height; ++y) {
        float* row = &grid[size_t(y) * size_t(width)];
        std::copy(row, row + width, f.begin());
        Transform1D(f.data(), row, width, v, z);
    }
    return grid;
}

} // namespace Authoring
