/*
 * Finds a spot and a size for a region's number. Place takes the inscribed circle's centre from
 * GEOS, or the middle of the bounds if that fails, then tries whole pixels around it with
 * IsPixelInRegion. The polygon and the region must share one pixel coordinate system, since the
 * centre comes from the first and the test uses the second.
 */
#include "authoring/NumberPlacer.h"

#include "common/Math.h"

#include <algorithm>
#include <cmath>
#include <vector>

using Cobaltine::Math;
using Cobaltine::Vec2;
using Cobaltine::Tintwork::Region;

namespace Authoring {

bool NumberPlacer::IsPixelInRegion(const Region& region, int32_t x, int32_t y) {
    const Vec2 p{static_cast<float>(x), static_cast<float>(y)};
    const auto& b = region.bounds;
    if (!Math::RectangleContainsPoint(p, float(b.minX), float(b.minY), float(b.maxX), float(b.maxY)))
        return false;
    // The triangle points are relative to the lower corner of the bounds, so the pixel is shifted
    // to match.
    const Vec2 local(p.x - float(b.minX), p.y - float(b.minY));
    for (size_t t = 0; t + 2 < region.triangles.size(); t += 3)
        if (Math::TriangleContainsPoint(local, region.points[size_t(region.triangles[t])],
                                        region.points[size_t(region.triangles[t + 1])],
                                        region.points[size_t(region.triangles[t + 2])]))
            return true;
    return false;
}

NumberPlacement NumberPlacer::Place(const GEOSGeometry* polygon, const Region& region, GeosContext& geos) {
    NumberPlacement out;
    GEOSContextHandle_t ctx = geos.Handle();
    double cx = 0, cy = 0;
    // GEOS returns a two-point line from the circle's centre to a point on the boundary, so its
    // length is the radius. The centre is found to a tolerance of 0.25 pixel.
    GeometryPtr circle = geos.Own(GEOSMaximumInscribedCircle_r(ctx, polygon, 0.25));
    const GEOSCoordSequence* seq = circle ? GEOSGeom_getCoordSeq_r(ctx, circle.get()) : nullptr;
    double ex = 0, ey = 0;
    if (seq && GEOSCoordSeq_getXY_r(ctx, seq, 0, &cx, &cy) == 1 &&
        GEOSCoordSeq_getXY_r(ctx, seq, 1, &ex, &ey) == 1) {
        out.radius = std::hypot(ex - cx, ey - cy);
    } else {
        // The bounds include their last pixel, hence the + 1: 4 to 7 gives 6. The radius stays 0
        // here, so the size becomes 1.
        cx = (region.bounds.minX + region.bounds.maxX + 1) * 0.5;
        cy = (region.bounds.minY + region.bounds.maxY + 1) * 0.5;
    }
    out.size = std::max(1, int32_t(std::floor(out.radius * SizePerRadius)));
    // Whole pixels near the centre, nearest first, within half the radius (at least two pixels).
    const int reach = std::max(2, int(std::ceil(out.radius * 0.5)));
    const int x0 = int(std::lround(cx)), y0 = int(std::lround(cy));
    std::vector<std::pair<double, std::pair<int, int>>> candidates;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            // Distance is measured from the unrounded centre. Equal distances sort by x, then y,
            // so the choice is repeatable.
            const double d = std::hypot(x0 + dx - cx, y0 + dy - cy);
            candidates.push_back({d, {x0 + dx, y0 + dy}});
        }
    std::sort(candidates.begin(), candidates.end());
    for (const auto& [d, p] : candidates)
        if (IsPixelInRegion(region, p.first, p.second)) {
            out.x = p.first;
            out.y = p.second;
            out.inside = true;
            return out;
        }
    // No pixel passed: the rounded centre is returned with inside still false.
    out.x = x0;
    out.y = y0;
    return out;
}

} // namespace Authoring
