#pragma once
// Mandalas: a disc of concentric rings, each ring carrying a ring of petals, lobes or dots with
// n-fold symmetry, on a square background whose corners hold quarter circles. Every shape is a
// closed outlined shape; inner rings are painted over the bases of outer petals, so each petal
// is enclosed.
#include "SvgWriter.h"

#include <cstdint>

namespace ArtGen {

class MandalaGenerator {
public:
    // density multiplies the number of motifs in every ring (1 keeps the classic counts).
    static SvgWriter Generate(uint64_t seed, double density = 1);
};

} // namespace ArtGen
