#pragma once
// The checks that play relies on, run over a parsed level file by content tools (the level
// inspection tool, the level compiler) before a level ships. The parser already refuses what would
// read out of bounds (colour indices past the palette, triangle entries past the points); these
// checks find what parses but plays wrong. Coordinates are picture pixels, origin bottom-left.
#include "levels/LevelFileData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Cobaltine::Tintwork {

// What a check is about; its name (CheckName) is what reports print.
enum class LevelCheck {
    PictureSize,        // imageWidth and imageHeight at least 1
    PaletteChannels,    // every channel a whole value in 0..255
    RegionIds,          // every region's id equals its position
    TriangleCount,      // a region's triangle entry count is a multiple of 3
    DegenerateTriangle, // a triangle with a repeated corner or no area
    EmptyRegion,        // a colourable region without a triangle can never be tapped
    NumberOutside,      // a colourable region's number point lies outside its triangles
    UnusedColor,        // a palette colour that no region uses
    NoTappablePixel,    // a colourable region where no tap colours it (no pixel the hit test gives it)
    SimilarColors,      // two palette colours too close to tell apart (PaletteSpacing)
    ColorNearWhite,     // a palette colour too close to the white of uncoloured regions
};

struct LevelCheckIssue {
    LevelCheck check;
    // The region concerned, or -1 (picture and palette checks).
    int32_t region = -1;
    std::string message;
};

struct LevelCheckReport {
    std::vector<LevelCheckIssue> issues;
    size_t regionCount = 0;
    size_t colorCount = 0;
    size_t pointCount = 0;
    size_t triangleCount = 0;

    bool Sound() const { return issues.empty(); }
    size_t Count(LevelCheck check) const;
    // One line: "sound: 1 region, 1 colour, 4 points, 2 triangles" or
    // "unsound: 3 problems (degenerate triangle 2, unused colour 1) in 1 region, ...".
    std::string Summary() const;
};

struct TappablePixel {
    bool found = false;
    int32_t x = 0, y = 0; // picture pixels
};

class LevelChecks {
public:
    static LevelCheckReport Run(const LevelFileData& data);
    static const char* CheckName(LevelCheck check);
    // The number point (absolute picture pixels) is inside or on the edge of one of the region's
    // triangles.
    static bool NumberInsideRegion(const Region& region);
    // The colouring rules' hit test: pixel (x, y) lies within the region's inclusive bounds and
    // strictly inside one of its triangles (the pixel's integer coordinates, not its centre).
    static bool IsPixelInRegion(const Region& region, int32_t x, int32_t y);
    // The pixel nearest the region's number point that a tap colours this region with: inside it
    // by the hit test, and inside no region before it in list order (a tap goes to the first
    // region that holds the pixel). False when there is none.
    static bool FindTappablePixel(const LevelFileData& data, size_t region, int32_t& x, int32_t& y);
    // FindTappablePixel for every region at once, pairwise with data.regions.
    static std::vector<TappablePixel> TappablePixels(const LevelFileData& data);
};

} // namespace Cobaltine::Tintwork
