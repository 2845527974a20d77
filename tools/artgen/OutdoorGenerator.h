#pragma once
// Two outdoor scenes built from the shared parts: hot-air balloons (envelopes of striped gores or
// chevrons, woven baskets) over fields, and a reef (fish covered in scales, seaweed, corals,
// bubbles, a sandy floor under bands of waves). The seed chooses the layout and colours; density
// sets how fine the scales, stripes and weave are.
#include "SvgWriter.h"

#include <cstdint>

namespace ArtGen {

class OutdoorGenerator {
public:
    static SvgWriter Balloons(uint64_t seed, double density);
    static SvgWriter Reef(uint64_t seed, double density);
};

} // namespace ArtGen
