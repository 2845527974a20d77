#pragma once
// A generated stand-in for a photograph: a smooth two-axis gradient sky, shaded discs and boxes
// with soft (blurred) edges and sensor-like noise, so that it has tens of thousands of distinct
// colours and no outline. Deterministic for a given size and seed.
#include "engine/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace PhotoTest {

inline Engine::Image GradientPhoto(int width, int height, uint32_t seed = 7u, int noise = 6) {
    Engine::Image image(width, height);
    uint32_t state = seed;
    const auto jitter = [&] {
        state = state * 1664525u + 1013904223u;
        return int(state >> 24) % (2 * noise + 1) - noise;
    };
    const auto clamp8 = [](double v) { return uint8_t(std::clamp(v, 0.0, 255.0)); };
    const double s = std::min(width, height);
    struct Disc {
        double x, y, r, cr, cg, cb;
    };
    const Disc discs[] = {{0.3 * width, 0.4 * height, 0.18 * s, 200, 40, 40},
                          {0.7 * width, 0.6 * height, 0.22 * s, 40, 150, 60},
                          {0.55 * width, 0.25 * height, 0.1 * s, 240, 200, 30}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            double r = 80 + 120 * v, g = 120 + 80 * v, b = 220 - 60 * u;
            // A box (a "house") in the lower left, shaded left to right.
            if (u > 0.08 && u < 0.35 && v > 0.7 && v < 0.95) {
                r = 150 + 60 * (u - 0.08) / 0.27, g = 110, b = 80;
            }
            for (const Disc& d : discs) {
                const double dist = std::hypot(x - d.x, y - d.y) - d.r;
                // Soft edge two pixels wide, and shading from the upper left inside.
                const double inside = std::clamp(0.5 - dist / 2.0, 0.0, 1.0);
                const double shade = 1.0 - 0.35 * std::clamp((x - d.x + y - d.y) / (2 * d.r) + 0.5, 0.0, 1.0);
                r = r * (1 - inside) + d.cr * shade * inside;
                g = g * (1 - inside) + d.cg * shade * inside;
                b = b * (1 - inside) + d.cb * shade * inside;
            }
            image.SetPixel(x, y, {clamp8(r + jitter()), clamp8(g + jitter()), clamp8(b + jitter()), 255});
        }
    return image;
}

} // namespace PhotoTest
