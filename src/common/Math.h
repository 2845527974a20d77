#pragma once
// Geometric tests of the colouring rules, in 32-bit floats.
#include "common/Types.h"

namespace Cobaltine {

struct Math {
    // Inclusive on all four bounds.
    static bool RectangleContainsPoint(Vec2 point, float rectMinX, float rectMinY, float rectMaxX, float rectMaxY);
    // Strict interior: a point on an edge, a vertex or the line of an edge is outside, in either winding.
    static bool TriangleContainsPoint(Vec2 point, Vec2 triPoint1, Vec2 triPoint2, Vec2 triPoint3);
};

} // namespace Cobaltine
