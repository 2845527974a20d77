/*
 * Splits a polygon into triangles with GEOS and turns the separate triangles into an indexed mesh.
 * Corners with equal coordinates share one entry in xs and ys, and triangles holds three indices
 * per triangle in counter-clockwise order (y up).
 */
#include "authoring/RegionTriangulator.h"

#include <cstring>
#include <unordered_map>

namespace Authoring {

namespace {

struct CoordHash {
    size_t operator()(const std::pair<double, double>& p) const {
        uint64_t a, b;
        std::memcpy(&a, &p.first, 8);
        std::memcpy(&b, &p.second, 8);
        // The two halves are mixed differently, so swapping x and y generally changes the hash.
        return size_t(a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2)));
    }
};

} // namespace

bool RegionTriangulator::Triangulate(const GEOSGeometry* polygon, GeosContext& geos, Triangulation& out) {
    out = {};
    GEOSContextHandle_t ctx = geos.Handle();
    GeometryPtr triangles = geos.Own(GEOSConstrainedDelaunayTriangulation_r(ctx, polygon));
    if (!triangles)
        return false;
    std::unordered_map<std::pair<double, double>, int32_t, CoordHash> indexOf;
    const auto vertex = [&](double x, double y) {
        // The proposed index is the current vertex count; it is discarded when the point is
        // already known.
        auto [it, added] = indexOf.try_emplace({x, y}, int32_t(out.xs.size()));
        if (added) {
            out.xs.push_back(x);
            out.ys.push_back(y);
        }
        return it->second;
    };
    const int count = GEOSGetNumGeometries_r(ctx, triangles.get());
    for (int t = 0; t < count; ++t) {
        const GEOSGeometry* triangle = GEOSGetGeometryN_r(ctx, triangles.get(), t);
        const GEOSGeometry* ring = GEOSGetExteriorRing_r(ctx, triangle);
        const GEOSCoordSequence* seq = ring ? GEOSGeom_getCoordSeq_r(ctx, ring) : nullptr;
        unsigned size = 0;
        if (!seq || GEOSCoordSeq_getSize_r(ctx, seq, &size) != 1 || size < 3)
            continue;
        double x[3], y[3];
        // A triangle's ring has four points, the last repeating the first, so three are enough.
        for (unsigned k = 0; k < 3; ++k)
            GEOSCoordSeq_getXY_r(ctx, seq, k, &x[k], &y[k]);
        const double twiceArea = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
        // Skipped before vertex() runs, so that degenerate triangles leave no unused vertices.
        if (twiceArea > -1e-9 && twiceArea < 1e-9)
            continue;
        const int32_t a = vertex(x[0], y[0]);
        int32_t b = vertex(x[1], y[1]), c = vertex(x[2], y[2]);
        // A negative value means clockwise: (0,0), (0,1), (1,0) gives -1, and swapping two corners
        // reverses it.
        if (twiceArea < 0)
            std::swap(b, c);
        out.triangles.insert(out.triangles.end(), {a, b, c});
    }
    return !out.triangles.empty();
}

} // namespace Authoring
