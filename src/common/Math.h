#pragma once
// Geometric tests of the colouring rules, in 32-bit floats.
#include "common/Types.h"

#include <cstdint>
#include <span>

namespace Cobaltine {

struct Math {
    // Inclusive on all four bounds.
    static bool RectangleContainsPoint(Vec2 point, float rectMinX, float rectMinY, float rectMaxX,
                                       float rectMaxY);
    // Strict interior: a point on an edge, a vertex or the line of an edge is outside, in either winding.
    static bool TriangleContainsPoint(Vec2 point, Vec2 triPoint1, Vec2 triPoint2, Vec2 triPoint3);
    // Whether TriangleContainsPoint holds for any triangle of a triangle list (three entries into
    // points per triangle, a trailing partial triangle ignored); a triangle with an entry outside
    // points is skipped. One call for a whole region, so the test runs inlined in one loop.
    static bool AnyTriangleContainsPoint(Vec2 point, std::span<const Vec2> points,
                                         std::span<const int32_t> triangles);
};

} // namespace Cobaltine
