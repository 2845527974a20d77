#pragma once
// Photo mode of the compiler: a photograph (smooth shading, noise, no outlines) becomes flat art
// that the rest of the compiler can cut into regions. Steps, all on the calling thread:
//  1. the photo is scaled to the level size (area averaging, ImageResampler);
//  2. edge-preserving smoothing (a Kuwahara filter: each pixel takes the mean of the least varied
//     of its four corner windows, so areas flatten while edges stay sharp);
//  3. k-means in CIE L*a*b* to the requested number of colours (12, 24 or 36 in the game), on a
//     sample of the pixels, seeded deterministically so the same photo gives the same level;
//  4. a majority (mode) filter on the label map, then small areas merge into the neighbouring
//     colour they share the most border with;
//  5. a two-pixel line in the outline colour is drawn between areas of different colours.
// The result is an 8-bit RGBA image in the level's pixel space (row 0 the top row) holding only
// the palette colours, the outline colour and transparency (alpha < 128 of the photo stays
// transparent), plus the outline colour to give the compiler (OutlineMode::Given).
#include "authoring/CompileProgress.h"
#include "engine/Image.h"

#include <cstdint>
#include <vector>

namespace Authoring {

struct PhotoSettings {
    int colors = 24;      // palette size asked for (the compiler may merge colours closer than delta E 8)
    int longestSide = 0;  // scale to this first when the photo is larger; 0 keeps its size
    int smoothRadius = 2; // Kuwahara window side is radius + 1
    int modePasses = 2;
    int minArea = 48; // areas smaller than this many pixels merge into a neighbour
};

struct PhotoResult {
    Engine::Image image;
    uint32_t outlineColor = 0;     // 0xRRGGBB
    std::vector<uint32_t> palette; // 0xRRGGBB of each colour used
};

class PhotoQuantizer {
public:
    static constexpr int MinColors = 2;
    static constexpr int MaxColors = 64;
    // Number of distinct opaque colours above which a picture is treated as a photo when no mode
    // is asked for (flat and anti-aliased art stays far below: edge blends are a few hundred).
    static constexpr size_t PhotoColorCount = 4096;

    static PhotoResult Quantize(const Engine::Image& photo, const PhotoSettings& settings);
    // The same, reporting after each step; when progress says stop, the result is empty (no image).
    static PhotoResult Quantize(const Engine::Image& photo, const PhotoSettings& settings,
                                ProgressSpan& progress);
    // Counts distinct opaque colours, stopping at limit + 1.
    static size_t CountColors(const Engine::Image& image, size_t limit);
};

} // namespace Authoring
