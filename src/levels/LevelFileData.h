#pragma once
// The parsed binary level file: picture size, palette and regions. Built on a parser thread and
// handed to the main thread only after the parser has stopped; read-only once attached to a level.
#include "common/Types.h"
#include "levels/Region.h"

#include <cstdint>
#include <vector>

namespace Cobaltine::Tintwork {

struct LevelFileData {
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    // The palette; a position in this list is a colour index. Every colour is opaque.
    std::vector<RgbaColor> colors;
    // In file order; regions[i].id == i.
    std::vector<Region> regions;

    bool operator==(const LevelFileData&) const = default;
};

} // namespace Cobaltine::Tintwork
