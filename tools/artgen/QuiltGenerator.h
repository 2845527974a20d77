#pragma once
// Patchwork quilts: a grid of pieced blocks (nine-patch, pinwheel, hourglass, Ohio star, log cabin,
// flying geese, square in a square, churn dash) joined by sashing strips with corner squares, in
// a border of sawtooth triangles. The seed chooses the palette, the blocks and their colours;
// density sets the number of blocks across (3 at 1, 4 at 1.4, 5 at 1.8).
#include "SvgWriter.h"

#include <cstdint>

namespace ArtGen {

class QuiltGenerator {
public:
    static SvgWriter Generate(uint64_t seed, double density);
};

} // namespace ArtGen
