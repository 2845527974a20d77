#pragma once
// A bird perched on a leafy branch: a tail fan of long feathers, a body covered in rows of small
// breast feathers (scales), a wing of covert feathers with long flight feathers, a head with an
// eye, a beak and sometimes a crest, against a sky with clouds or a backdrop of soft dots. The
// seed chooses the species colouring, the proportions, the direction and the branch; density
// sets how small the feathers are.
#include "SvgWriter.h"

#include <cstdint>

namespace ArtGen {

class BirdGenerator {
public:
    static SvgWriter Generate(uint64_t seed, double density);
};

} // namespace ArtGen
