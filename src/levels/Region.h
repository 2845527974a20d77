#pragma once
// One numbered region of a picture. Positions are picture pixels (origin bottom-left, y up);
// points are relative to the lower corner of bounds: absolute = (p.x + bounds.minX, p.y + bounds.minY).
#include "common/Types.h"
#include "levels/RegionBounds.h"

#include <cstdint>
#include <vector>

namespace Cobaltine::Tintwork {

struct Region {
    // Always the region's position in LevelFileData::regions; progress records store this id.
    int32_t id = 0;
    // Index into LevelFileData::colors; negative for a region that is never coloured.
    int32_t colorIndex = 0;
    RegionBounds bounds;
    int32_t numberX = 0;
    int32_t numberY = 0;
    int32_t numberSize = 0;
    std::vector<Vec2> points;
    // Three entries per triangle, each an index into points (checked when the file is read).
    std::vector<int32_t> triangles;

    bool operator==(const Region&) const = default;
};

} // namespace Cobaltine::Tintwork
