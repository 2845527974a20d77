#pragma once
// Geometric tilings that fill the whole picture: tumbling blocks (hexagons split into three
// shaded rhombi), a quilt of pieced blocks, and a triangle lattice coloured as hexagon rosettes.
// Each lattice is sized so the picture border runs through lattice vertices or centres, so
// clipping at the border leaves halves of tiles, never slivers.
#include "Random.h"
#include "SvgWriter.h"

#include <cstdint>

namespace ArtGen {

class TilingGenerator {
public:
    enum class Kind { Blocks, Quilt, Triangles };
    // The kind follows from the seed (seed mod 3), so consecutive seeds give different tilings.
    static Kind KindOf(uint64_t seed) { return static_cast<Kind>(seed % 3); }
    // The lattice size follows from the seed too (seed / 3 mod 3): the seeds of one kind take
    // turns through three sizes, so no two of the first nine seeds share a layout.
    static int LayoutOf(uint64_t seed) { return static_cast<int>(seed / 3 % 3); }
    static SvgWriter Generate(uint64_t seed);

private:
    static void Blocks(SvgWriter& svg, Random& random, int layoutIndex);
    static void Quilt(SvgWriter& svg, Random& random, int layoutIndex);
    static void Triangles(SvgWriter& svg, Random& random, int layoutIndex);
};

} // namespace ArtGen
