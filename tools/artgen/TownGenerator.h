#pragma once
// A street of houses: brick walls, tiled roofs (rows of scales), windows of four panes with
// shutters, arched doors and chimneys, trees between the houses, a skyline of towers behind and
// a cobbled street in front. The seed chooses the houses, their widths, heights, roofs and colours;
// density sets how small the bricks, tiles and cobbles are.
#include "SvgWriter.h"

#include <cstdint>

namespace ArtGen {

class TownGenerator {
public:
    static SvgWriter Generate(uint64_t seed, double density);
};

} // namespace ArtGen
