#pragma once
// Constrained Delaunay triangulation of a region polygon (GEOS): every triangle lies inside the
// polygon and no triangle crosses a hole. Vertices are shared between triangles and every
// triangle winds counter-clockwise in picture pixel space (y up).
#include "authoring/GeosContext.h"

#include <cstdint>
#include <vector>

namespace Authoring {

struct Triangulation {
    std::vector<double> xs, ys;     // vertex positions, picture pixels
    std::vector<int32_t> triangles; // three vertex indices per triangle
};

class RegionTriangulator {
public:
    // False when GEOS cannot triangulate the polygon or no triangle is left.
    static bool Triangulate(const GEOSGeometry* polygon, GeosContext& geos, Triangulation& out);
};

} // namespace Authoring
