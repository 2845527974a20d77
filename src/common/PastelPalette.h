#pragma once
// The soft colours of the screens drawn outside the game's themed UI (the boot screen, the widget
// gallery and the simulated network's advertisements), one value each wherever they are used.
// sRGB bytes.
#include "common/Types.h"

namespace Cobaltine::PastelPalette {

inline constexpr RgbaColor Ink = RgbaColor::FromBytes(61, 64, 91);      // text, dark fills
inline constexpr RgbaColor Muted = RgbaColor::FromBytes(130, 128, 150); // secondary text
inline constexpr RgbaColor Paper = RgbaColor::FromBytes(250, 246, 240); // a page behind everything
inline constexpr RgbaColor Cream = RgbaColor::FromBytes(255, 249, 240); // cards, text on ink
inline constexpr RgbaColor Blank = RgbaColor::FromBytes(238, 236, 232); // an uncoloured cell
inline constexpr RgbaColor Coral = RgbaColor::FromBytes(242, 132, 114);
inline constexpr RgbaColor Sun = RgbaColor::FromBytes(242, 204, 143);
inline constexpr RgbaColor Mint = RgbaColor::FromBytes(129, 178, 154); // go on, rewards
inline constexpr RgbaColor Sky = RgbaColor::FromBytes(142, 202, 230);
inline constexpr RgbaColor Lavender = RgbaColor::FromBytes(184, 161, 217);

} // namespace Cobaltine::PastelPalette
