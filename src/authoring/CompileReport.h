#pragma once
// Quality figures of a compiled level, measured against the picture it came from: how much of the
// colourable area the region polygons cover, how far each palette colour is from its regions'
// source pixels (delta E), the smallest inscribed radius, sizes and the time of every stage.
#include "authoring/CompiledLevel.h"

#include <cstdint>
#include <string>

namespace Authoring {

struct QualityFigures {
    int regions = 0;
    int colors = 0;
    double smallestRadius = 0;    // inscribed radius of the smallest region, pixels
    int regionsBelowTappable = 0; // inscribed radius under the compile's minimum radius
    int numbersOutside = 0;       // number points that fail the game's hit test of their region
    // Share of the non-outline (colourable) pixels of the picture whose centre lies in a region
    // triangle, and the share of outline pixels covered.
    double coverage = 0;
    double outlineCovered = 0;
    // Per region: mean delta E of its interior source pixels against its palette colour (as
    // stored, 8 bits a channel). Mean over the regions and the worst region.
    double meanDeltaE = 0;
    double worstDeltaE = 0;
    int worstDeltaERegion = -1;
    int regionsAboveDeltaE3 = 0;
    int64_t vertices = 0;
    int64_t triangles = 0;
    int64_t fileBytes = 0;
    int mergedSegments = 0;
    int64_t mergedPixels = 0;
    int segmentsToOutline = 0;
    int droppedRegions = 0;
    int64_t blendedPixels = 0;
    bool outlined = false;
};

class CompileReport {
public:
    static QualityFigures Measure(const CompiledLevel& level);
    // A human-readable block of lines, stage times included.
    static std::string Format(const QualityFigures& figures, const CompiledLevel& level);
};

} // namespace Authoring
