#pragma once
// What the level compiler produces: the level file data, and what it was made from, kept for the
// quality report (the classified image, the region map and which segment and class each level
// region came from).
#include "authoring/ColorClasses.h"
#include "authoring/RegionMap.h"
#include "engine/Image.h"
#include "levels/LevelFileData.h"

#include <string>
#include <vector>

namespace Authoring {

struct StageTime {
    std::string name;
    double seconds = 0;
};

struct CompiledRegionInfo {
    // Index into regions.segments, and into classes.classColors; -1 and VoidClass for a region
    // made of a transparent area of the art (colour index -1, not to be coloured).
    int32_t segment = 0;
    int32_t classIndex = 0;
    double radius = 0; // inscribed radius of the region polygon, pixels
};

struct CompiledLevel {
    Cobaltine::Tintwork::LevelFileData level;
    std::vector<CompiledRegionInfo> regionInfo; // pairwise with level.regions
    // Palette index -> the class that gives the colour its place; classes merged into it for being
    // too close in colour share its palette index (see regionInfo[r].classIndex).
    std::vector<int32_t> paletteClass;
    ColorClasses classes;
    RegionMap regions;
    std::vector<StageTime> stageTimes;
    float minRadius = 0;
    // Segments lost after tracing: thinner than minRadius once smoothed, or without triangles.
    int droppedRegions = 0;
    // Palette colours joined with another for being too close to tell apart.
    int mergedColors = 0;
    // Regions not to be coloured, made of the transparent areas of the art (after the others).
    int transparentRegions = 0;
    // Photo mode: the flat picture the photo was reduced to (its palette colours, outlines between
    // them), which the regions were cut from; what the finished level looks like. Empty for art.
    Engine::Image flatPicture;
};

} // namespace Authoring
