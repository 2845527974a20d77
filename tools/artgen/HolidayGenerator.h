#pragma once
// Seasons and holidays, four scenes chosen by the seed (seed mod 4): a decorated fir tree with
// garlands, baubles, a star and wrapped presents in falling snow; a basket of painted eggs (bands
// of stripes, zigzags, dots and scales) on spring grass; a pumpkin patch under the moon with ribbed
// pumpkins and curling leaves; a snowman with a knitted scarf in a snowy wood. The seed also picks
// the colours and places; density sets how fine the patterns are.
#include "SvgWriter.h"

#include <cstdint>

namespace ArtGen {

class HolidayGenerator {
public:
    static SvgWriter Generate(uint64_t seed, double density);

private:
    static void FirTree(SvgWriter& svg, uint64_t seed, double density);
    static void Eggs(SvgWriter& svg, uint64_t seed, double density);
    static void Pumpkins(SvgWriter& svg, uint64_t seed, double density);
    static void Snowman(SvgWriter& svg, uint64_t seed, double density);
};

} // namespace ArtGen
