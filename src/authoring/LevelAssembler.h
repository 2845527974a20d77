#pragma once
// Last stage of the compiler: puts the built regions in an order that reads well and numbers the
// palette. Colour numbers run from the most used colour (most regions, then most area) to the
// least used; regions run in reading order of their numbers, in bands from the top of the picture
// down, left to right within a band. Region ids are positions. Each palette colour is the mean of
// the source pixels inside its regions (PaletteItem merges), away from their edges; colours too
// close to tell apart become one, and near-whites are tinted away from the white of uncoloured
// regions (PaletteSpacing).
#include "authoring/CompiledLevel.h"
#include "authoring/RegionTriangulator.h"
#include "levels/Region.h"

#include <vector>

namespace Authoring {

struct BuiltRegion {
    Cobaltine::Tintwork::Region region; // colorIndex holds the class index until assembled
    CompiledRegionInfo info;
};

class LevelAssembler {
public:
    // Bounds from the triangulation's extent (inclusive pixels inside a pictureWidth x
    // pictureHeight picture) and points relative to the bounds' lower corner.
    static Cobaltine::Tintwork::Region MakeRegion(const Triangulation& triangulation, int pictureWidth,
                                                  int pictureHeight);
    // Fills level.level, level.regionInfo and level.paletteClass; level.classes and level.regions
    // must be set.
    static void Assemble(std::vector<BuiltRegion> built, CompiledLevel& level);
    // A tap colours the first region in list order that holds the pixel, so a region may lose its
    // number point to a neighbour whose simplified edge reaches over it: such a number moves to the
    // nearest pixel a tap gives the region, and a region that has none is dropped (with palette
    // colours no region uses any more). Returns the number of regions dropped.
    static int KeepTappable(CompiledLevel& level);
};

} // namespace Authoring
