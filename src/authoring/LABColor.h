#pragma once
// A colour in CIE L*a*b* (D65 white, sRGB primaries), as the palette tools measure colour
// distance. Alpha plays no part in it.
#include "common/Types.h"

struct LABColor {
    float l = 0; // L*, lightness: 0 (black) .. 100 (white)
    float a = 0; // a*, green (-) .. red (+)
    float b = 0; // b*, blue (-) .. yellow (+)

    explicit LABColor(const Cobaltine::RgbaColor& color);
};
