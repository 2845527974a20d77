#pragma once
// Geometric tests of the colouring rules, in 32-bit floats.
#include "common/Types.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace Cobaltine {

struct Math {
    // How many triangles AnyTriangleContainsPoint reads and tests in one step (benchmarks count the
    // bytes it reads).
#if defined(__SSE2__)
    static constexpr size_t TrianglesPerStep = 4;
#else
    static constexpr size_t TrianglesPerStep = 1;
#endif
    // Inclusive on all four bounds. Inline: it guards every candidate of a tap's region walk.
    static bool RectangleContainsPoint(Vec2 point, float rectMinX, float rectMinY, float rectMaxX,
                                       float rectMaxY) {
        return rectMinX <= point.x && rectMinY <= point.y && point.x <= rectMaxX && point.y <= rectMaxY;
    }
    // Strict interior: a point on an edge, a vertex or the line of an edge is outside, in either winding.
    static bool TriangleContainsPoint(Vec2 point, Vec2 triPoint1, Vec2 triPoint2, Vec2 triPoint3);
    // Whether TriangleContainsPoint holds for any triangle of a triangle list (three entries into
    // points per triangle, a trailing partial triangle ignored); a triangle with an entry outside
    // points is skipped. One call for a whole region, so the test runs inlined in one loop, four
    // triangles at a time where the processor has 128-bit float lanes.
    static bool AnyTriangleContainsPoint(Vec2 point, std::span<const Vec2> points,
                                         std::span<const int32_t> triangles);
};

} // namespace Cobaltine
