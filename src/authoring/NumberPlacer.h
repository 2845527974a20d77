#pragma once
// Where a region's colour number goes and how large it is: the centre of the region's maximum
// inscribed circle (GEOS), moved to the nearest whole pixel that the game's hit test counts as
// inside the region, and a size whose number box fits in that circle.
#include "authoring/GeosContext.h"
#include "levels/Region.h"

namespace Authoring {

struct NumberPlacement {
    double radius = 0; // inscribed radius in pixels
    int32_t x = 0, y = 0;
    int32_t size = 0;
    bool inside = false; // (x, y) passes the hit test of the region
};

class NumberPlacer {
public:
    // The largest side of a number's box is this share of the inscribed radius, so that a two-digit
    // number (box about 1.2 : 1) stays inside the circle.
    static constexpr double SizePerRadius = 1.5;

    // region: bounds, points and triangles already filled in.
    static NumberPlacement Place(const GEOSGeometry* polygon, const Cobaltine::Tintwork::Region& region,
                                 GeosContext& geos);
    // The game's hit test: inclusive bounds, then strict interior of one of the triangles.
    static bool IsPixelInRegion(const Cobaltine::Tintwork::Region& region, int32_t x, int32_t y);
};

} // namespace Authoring
