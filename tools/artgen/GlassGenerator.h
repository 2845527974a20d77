#pragma once
// Stained glass: a mitred frame around a window of Voronoi cells (sites spread by Lloyd
// relaxation so no cell is a sliver). A motif (sun, heart, star, diamond or flower) shows through
// the colours: cells whose centre lies inside it take warm colours, the others cool ones, and no
// two neighbouring cells share a colour.
#include "SvgWriter.h"

#include <cstdint>

namespace ArtGen {

class GlassGenerator {
public:
    // density multiplies the number of panes (about 85 at 1).
    static SvgWriter Generate(uint64_t seed, double density = 1);
};

} // namespace ArtGen
