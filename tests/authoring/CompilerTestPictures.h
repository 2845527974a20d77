#pragma once
// Small synthetic pictures for the compiler tests: flat shapes on a background, each outlined by
// a dark ring, drawn from signed distance functions in image coordinates (x right, rows down, one
// unit per pixel). Optionally anti-aliased by 4 x 4 supersampling, like exported PNG art.
#include "engine/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace CompilerTest {

struct Shape {
    enum class Kind { Disc, Box, Triangle } kind;
    double p[6];
    Engine::Rgba8 fill;

    // Negative inside, positive outside: the distance to the shape's edge in pixels.
    double SignedDistance(double x, double y) const {
        switch (kind) {
        case Kind::Disc:
            return std::hypot(x - p[0], y - p[1]) - p[2];
        case Kind::Box: {
            const double cx = (p[0] + p[2]) / 2, cy = (p[1] + p[3]) / 2;
            const double hx = (p[2] - p[0]) / 2, hy = (p[3] - p[1]) / 2;
            const double dx = std::abs(x - cx) - hx, dy = std::abs(y - cy) - hy;
            return std::hypot(std::max(dx, 0.0), std::max(dy, 0.0)) + std::min(std::max(dx, dy), 0.0);
        }
        case Kind::Triangle: {
            double best = 1e300;
            bool inside = true;
            for (int i = 0; i < 3; ++i) {
                const double ax = p[2 * i], ay = p[2 * i + 1];
                const double bx = p[(2 * i + 2) % 6], by = p[(2 * i + 3) % 6];
                const double ex = bx - ax, ey = by - ay;
                const double t = std::clamp(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
                best = std::min(best, std::hypot(x - ax - t * ex, y - ay - t * ey));
                // Counter-clockwise on screen (rows down): inside is to the right of each edge.
                if (ex * (y - ay) - ey * (x - ax) < 0)
                    inside = false;
            }
            return inside ? -best : best;
        }
        }
        return 1e300;
    }
};

struct Picture {
    int width, height;
    Engine::Rgba8 background;
    std::vector<Shape> shapes;
    double outlineWidth = 3.0;
    Engine::Rgba8 outline{30, 26, 40, 255};

    Engine::Rgba8 ColorAt(double x, double y) const {
        for (const Shape& s : shapes) {
            const double d = s.SignedDistance(x, y);
            if (d < 0)
                return s.fill;
            if (d < outlineWidth)
                return outline;
        }
        return background;
    }

    Engine::Image Draw(bool antialiased) const {
        Engine::Image image(width, height);
        const int n = antialiased ? 4 : 1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int sum[3] = {0, 0, 0};
                for (int j = 0; j < n; ++j)
                    for (int i = 0; i < n; ++i) {
                        const Engine::Rgba8 c = ColorAt(x + (i + 0.5) / n, y + (j + 0.5) / n);
                        sum[0] += c.r;
                        sum[1] += c.g;
                        sum[2] += c.b;
                    }
                const int k = n * n;
                image.SetPixel(x, y,
                               {uint8_t((sum[0] + k / 2) / k), uint8_t((sum[1] + k / 2) / k),
                                uint8_t((sum[2] + k / 2) / k), 255});
            }
        return image;
    }
};

// Two red discs, a green box and a yellow triangle on a pale blue background, outlined.
inline Picture ShapesPicture() {
    Picture p{200, 150, {215, 230, 242, 255}, {}};
    p.shapes.push_back({Shape::Kind::Disc, {50, 75, 30, 0, 0, 0}, {220, 40, 40, 255}});
    p.shapes.push_back({Shape::Kind::Disc, {40, 130, 10, 0, 0, 0}, {220, 40, 40, 255}});
    p.shapes.push_back({Shape::Kind::Box, {100, 20, 180, 70, 0, 0}, {60, 170, 80, 255}});
    p.shapes.push_back({Shape::Kind::Triangle, {110, 135, 145, 85, 180, 135}, {245, 205, 50, 255}});
    return p;
}

} // namespace CompilerTest
