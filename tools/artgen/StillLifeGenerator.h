#pragma once
// Still lifes built from stacked bands: vases on a table (each vase a profile of neck, shoulder,
// belly and foot, cut into bands that carry patterns like painted pottery), and layered cakes
// (tiers cut into patterned bands, with frosting, cherries and candles). The wall behind and the
// tablecloth carry patterns of their own. The seed chooses the shapes, patterns and palette;
// density scales the pattern spacing.
#include "SvgWriter.h"

#include <cstdint>

namespace ArtGen {

class StillLifeGenerator {
public:
    static SvgWriter Vases(uint64_t seed, double density);
    static SvgWriter Cakes(uint64_t seed, double density);
};

} // namespace ArtGen
