#pragma once
// Flower gardens: a sky with a sun and clouds over rolling ground, and a bed of flowers, each a
// curved stem with veined leaves and a head of one or two rings of petals (pointed or round)
// around a centre that is plain, ringed or a sunflower's seed grid. The seed chooses the flowers,
// their kinds, colours and places; density sets how many flowers and petals there are.
#include "SvgWriter.h"

#include <cstdint>

namespace ArtGen {

class GardenGenerator {
public:
    static SvgWriter Generate(uint64_t seed, double density);
};

} // namespace ArtGen
