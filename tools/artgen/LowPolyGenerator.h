#pragma once
// Low-poly landscapes: a jittered triangle mesh over the whole canvas, each triangle coloured by
// the part of a landscape its centre falls in (sky bands, a sun, two or three mountain ridges with
// a lit and a shaded side and snow, a lake or a meadow). The seed chooses the time of day, the
// ridges, the sun and the mesh; density sets how fine the mesh is.
#include "SvgWriter.h"

#include <cstdint>

namespace ArtGen {

class LowPolyGenerator {
public:
    // density 1 gives about 200 triangles, 1.6 about 500.
    static SvgWriter Generate(uint64_t seed, double density);
};

} // namespace ArtGen
