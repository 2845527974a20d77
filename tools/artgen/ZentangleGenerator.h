#pragma once
// Zentangle-style pictures: the canvas is cut into a few large convex cells (relaxed Voronoi
// cells), and every cell is filled with a pattern of its own (stripes, chevrons, a checkerboard,
// nested rings, dots, a pinwheel fan, a brick wall). The seed chooses the cells, each cell's
// pattern, its angle and spacing, and the palette; density scales the spacing, so a picture can be
// made medium or detailed without changing the style.
#include "SvgWriter.h"

#include <cstdint>

namespace ArtGen {

class ZentangleGenerator {
public:
    // density 1 gives about 150 regions, 2 about 400.
    static SvgWriter Generate(uint64_t seed, double density);
};

} // namespace ArtGen
