#pragma once
// The level image cut into connected regions: every pixel is transparent (VoidClass), outline
// (OutlineClass) or belongs to one segment, a 4-connected area of one palette class. Pixel index
// = row * width + x, row 0 the top row of the image; segment boxes are in the same rows.
#include "authoring/ColorClasses.h"

#include <cstdint>
#include <vector>

namespace Authoring {

struct Segment {
    int32_t classIndex = 0;
    int64_t area = 0;
    int minX = 0, minRow = 0, maxX = 0, maxRow = 0; // inclusive pixel box, rows counted from the top
    // Radius of the largest disc inside the segment, in pixels (from the distance transform).
    float radius = 0;
};

struct RegionMap {
    int width = 0;
    int height = 0;
    std::vector<int32_t> labelOf;
    std::vector<Segment> segments;
    // Per pixel: distance from the pixel centre to the nearest pixel of another label, plus a
    // half pixel (0.5 for a pixel on a boundary); how deep inside its area the pixel lies. Measured
    // before the last merge of small areas, so a little short next to an area merged in.
    std::vector<float> depth;
    // Areas too small to tap that were merged into a neighbour, and those that became outline.
    int mergedSegments = 0;
    int64_t mergedPixels = 0;
    int segmentsToOutline = 0;
    // Of the merged or outlined areas, those that were slivers (wide enough to tap, too thin to see).
    int sliversMerged = 0;
};

} // namespace Authoring
