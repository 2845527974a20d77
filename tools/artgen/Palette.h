#pragma once
// Harmonious colour sets for generated art: light, fairly saturated colours (never close to the
// dark outline colour) around a seed-chosen hue, every two of them at least MinDeltaE apart in
// CIE L*a*b*, so the level compiler keeps each one as a palette colour of its own.
#include "Random.h"

#include <string>
#include <vector>

namespace ArtGen {

// The one line colour of every picture, hand-made or generated.
inline constexpr const char* OutlineColor = "#2b2438";
// The palest colours of the scenes (clouds and snow, eye whites and window frames), each at least
// delta E 6 from white: uncoloured regions show white, so a player must see these coloured.
inline constexpr const char* CloudColor = "#e6eef9";
inline constexpr const char* SnowColor = "#edf3fb";
inline constexpr const char* IvoryColor = "#f4efe3";

class Palette {
public:
    static constexpr double MinDeltaE = 14.0;

    // count colours, hues spread over an arc of spread degrees around a random base hue; the
    // first colours are the most distinct. Colours are "#rrggbb".
    static std::vector<std::string> Make(Random& random, int count, double spreadDegrees);
    // As Make, around baseHue, and also far from every colour of avoid.
    static std::vector<std::string> Make(Random& random, int count, double spreadDegrees, double baseHue,
                                         const std::vector<std::string>& avoid);
    // A harmonious set: about two thirds of the colours analogous around a random base hue (an
    // arc of 70 degrees), the rest around its complement, so the picture has one family of colours
    // and a few accents. The first colours are from the main family.
    static std::vector<std::string> Scheme(Random& random, int count);
    // A colour from hue (degrees), saturation and lightness (0..1).
    static std::string FromHsl(double hue, double saturation, double lightness);
    // CIE 1976 colour difference of two "#rrggbb" colours.
    static double DeltaE(const std::string& a, const std::string& b);
};

} // namespace ArtGen
