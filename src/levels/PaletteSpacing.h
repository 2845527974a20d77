#pragma once
// How far apart the colours of one palette must be for a player to tell them apart, and how far
// every colour must stay from the white that uncoloured regions are drawn in. Distances are CIE
// 1976 delta E in L*a*b* of the colours as a level file stores them (whole 0..255 channels).
// Used by the level checks and by the level compiler (which merges and tints until the palette
// passes). The L*a*b* conversion is the one of the authoring palette tools (D65 white, sRGB).
#include "common/Types.h"

#include <string>
#include <vector>

namespace Cobaltine::Tintwork {

struct PaletteFinding {
    enum class Kind {
        TooClose,  // colours a and b are closer than MinDistance
        NearWhite, // colour a is closer than MinWhiteDistance to white
    } kind;
    int a = 0;
    int b = -1; // -1 for NearWhite
    float deltaE = 0;
};

class PaletteSpacing {
public:
    static constexpr float MinDistance = 8.0f;
    static constexpr float MinWhiteDistance = 5.0f;

    // Every pair closer than MinDistance (a < b) and every colour closer than MinWhiteDistance to
    // white, in palette order.
    static std::vector<PaletteFinding> Check(const std::vector<RgbaColor>& colors);
    // The colour as the level file stores it: each channel rounded to a whole 0..255 value.
    static RgbaColor Stored(const RgbaColor& color);
    // CIE 1976 delta E of the stored forms of a and b.
    static float DeltaE(const RgbaColor& a, const RgbaColor& b);
    // A stored colour at least MinWhiteDistance (with a little margin) from white: colours already
    // far enough come back unchanged (as stored); a near-white moves straight away from white, and
    // white itself (or a grey within rounding of it) takes a faint warm tint.
    static RgbaColor AwayFromWhite(const RgbaColor& color);
    // "colours 2 and 8 are delta E 4.1 apart" (palette numbers as the player sees them, from 1).
    static std::string Describe(const PaletteFinding& finding);
};

} // namespace Cobaltine::Tintwork
