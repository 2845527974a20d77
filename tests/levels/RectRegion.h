#pragma once
// A fixture region for tests of anything that draws or hit-tests levels.
#include "levels/Region.h"
#include "levels/RegionBounds.h"

#include <algorithm>

namespace Cobaltine::Tintwork {

// An axis-aligned rectangle region: four points relative to its bounds' lower corner, two triangles,
// its number at the centre.
inline Region RectRegion(int id, int colorIndex, int minX, int minY, int maxX, int maxY) {
    Region r;
    r.id = id;
    r.colorIndex = colorIndex;
    r.bounds = RegionBounds(minX, minY, maxX, maxY);
    const float w = float(maxX - minX), h = float(maxY - minY);
    r.points = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    r.triangles = {0, 1, 2, 0, 2, 3};
    r.numberX = (minX + maxX) / 2;
    r.numberY = (minY + maxY) / 2;
    r.numberSize = std::min(maxX - minX, maxY - minY) / 2;
    return r;
}

} // namespace Cobaltine::Tintwork
