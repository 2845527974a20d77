/*
 * Fills l, a and b as outputs of one TextureUtilities::RGBToLAB call.
 */
#include "authoring/LABColor.h"

#include "authoring/TextureUtilities.h"

LABColor::LABColor(const Cobaltine::RgbaColor& color) {
    TextureUtilities::RGBToLAB(color, l, a, b);
}
