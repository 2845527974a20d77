#pragma once
// Geometric tests of the colouring rules, in 32-bit floats.
#include "common/Types.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Cobaltine {

struct Math {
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

    // Eight triangles laid out for testing together: the x and y of their first, second and third
    // points, one triangle per lane, in the coordinates of the list they came from.
    struct TriangleGroup {
        static constexpr size_t Lanes = 8;
        alignas(32) float ax[Lanes], ay[Lanes], bx[Lanes], by[Lanes], cx[Lanes], cy[Lanes];
    };
    // Appends the triangles of a list whose entries all name a point, eight to a group, the largest
    // first (a tap lands in a triangle with a chance that grows with its area, so the group that
    // holds it tends to come early; the order changes no answer). A partial last group is filled
    // with copies of its first triangle (a copy changes no answer either). Returns the number of
    // groups appended.
    static size_t PackTriangles(std::span<const Vec2> points, std::span<const int32_t> triangles,
                                std::vector<TriangleGroup>& out);
    // AnyTriangleContainsPoint over packed triangles: the same answer as over the list they were
    // packed from, with no entries to follow or check; a group at a time where the processor has
    // 256-bit float lanes (found when the program starts), half a group at a time with 128-bit ones.
    // wideLanes false takes the narrower way even where the wide one exists (tests compare them).
    static bool AnyPackedTriangleContainsPoint(Vec2 point, std::span<const TriangleGroup> groups,
                                               bool wideLanes = true);
    // Whether this processor runs the packed test on 256-bit lanes (PackedTriangleLanes.h).
    static bool HasWideLanes();
};

} // namespace Cobaltine
