#pragma once
// Settings of the level compiler. Lengths are picture pixels of the compiled level (the level
// image is the decoded picture scaled so that its longest side is size pixels); colour distances
// are CIE 1976 delta E in L*a*b*.
#include <cstdint>
#include <optional>

namespace Authoring {

enum class OutlineMode {
    Auto,  // the dark line colour of the art is found and kept out of the regions
    None,  // no outline: every colour is a region, and gaps come from insetting each region
    Given, // outlineColor names the line colour
};

struct CompileOptions {
    // Longest side of the level image. 0 keeps a raster picture's own size (SVG needs a size).
    int size = 1024;
    // Smallest inscribed-circle radius of a colourable region: smaller regions are merged into a
    // neighbour or the outline. Three pixels is about the smallest region a finger can hit once the
    // picture is zoomed in.
    float minRadius = 3.0f;
    // Regions too thin to see at the fitted zoom (SliverRule) are merged like those too small to
    // tap; set to keep them.
    bool keepSlivers = false;
    OutlineMode outline = OutlineMode::Auto;
    uint32_t outlineColor = 0; // 0xRRGGBB, used with OutlineMode::Given
    // Colours of the art closer than this are one palette class (and one region where they touch):
    // a player cannot tell colours closer than delta E 8 apart on a phone screen. The finished
    // palette is spaced at least PaletteSpacing::MinDistance apart whatever this is.
    float mergeDelta = 8.0f;
    // Pixels farther than this from every palette colour are edge blends (anti-aliasing) and take
    // a neighbour's colour.
    float mixDelta = 12.0f;
    // Most palette colours kept; rarer colours join their nearest palette colour.
    int maxColors = 60;
    // Width of the gap between regions that insetting opens in art without outlines (and adds to
    // outlined art when positive).
    std::optional<float> gap;
    // Douglas-Peucker tolerance of the region outlines.
    float simplifyTolerance = 0.35f;
    // Photo mode: 0 treats the picture as flat art; N > 0 first reduces it to N colours with
    // outlines between them (PhotoQuantizer). The game offers 12, 24 and 36.
    int photoColors = 0;
};

// Limits on outside input: larger pictures are refused before they are decoded.
struct InputLimits {
    static constexpr int MaxSide = 16384;
    static constexpr uint64_t MaxPixels = 50'000'000;
    static constexpr size_t MaxSvgBytes = 16u << 20;
    static constexpr int MaxLevelSize = 8192;
    // The compiler keeps about 40 bytes per pixel of the level image.
    static constexpr uint64_t MaxLevelPixels = 4096ull * 4096ull;
};

} // namespace Authoring
