#pragma once
// The one visual style of the game: every screen, popup and list item reads its colours, type
// sizes, spacing, corner radii and durations from here, so they look like one game. Sizes are canvas
// units of the reference layout (a 1080 x 1920 portrait screen, see CanvasReference); durations are
// seconds.
#include "common/Types.h"

#include <string>
#include <string_view>

namespace Cobaltine::Theme {

// --- canvas ---
// The reference resolution of the game canvas and its width/height blend: 0.5 keeps the UI the same
// size in portrait and landscape windows of the same area.
inline constexpr float ReferenceWidth = 1080, ReferenceHeight = 1920;
inline constexpr float MatchWidthOrHeight = 0.5f;

// --- colours ---
struct Colors {
    static RgbaColor Page() { return RgbaColor::FromBytes(250, 246, 240); }       // behind every screen
    static RgbaColor Surface() { return RgbaColor::FromBytes(255, 255, 255); }    // cards, tiles, bars
    static RgbaColor SurfaceDim() { return RgbaColor::FromBytes(240, 234, 226); } // empty thumbnails
    static RgbaColor Ink() { return RgbaColor::FromBytes(58, 52, 72); }           // main text, icons
    static RgbaColor InkSoft() { return RgbaColor::FromBytes(140, 132, 150); }    // secondary text
    static RgbaColor Accent() { return RgbaColor::FromBytes(255, 127, 96); }      // selection, actions
    static RgbaColor AccentSoft() { return RgbaColor::FromBytes(255, 214, 200); }
    static RgbaColor Positive() { return RgbaColor::FromBytes(88, 184, 130); } // finished marks
    static RgbaColor Coin() { return RgbaColor::FromBytes(247, 185, 64); }     // coin amounts
    static RgbaColor Danger() { return RgbaColor::FromBytes(224, 86, 86); }    // delete, errors
    static RgbaColor Shade() { return RgbaColor(0.10f, 0.09f, 0.14f, 0.55f); } // locked tiles
    static RgbaColor OnAccent() { return RgbaColor::White(); }                 // text on accent
};

// --- type (font size in canvas units) ---
inline constexpr const char* FontBold = "fonts/Quicksand-Bold.ttf";
inline constexpr const char* FontRegular = "fonts/Quicksand-Regular.ttf";
inline constexpr float TextTitle = 64;
inline constexpr float TextHeading = 52;
inline constexpr float TextBody = 42;
inline constexpr float TextLabel = 36;
inline constexpr float TextSmall = 30;

// --- spacing ---
inline constexpr float SpaceXS = 8;
inline constexpr float SpaceS = 16;
inline constexpr float SpaceM = 28;
inline constexpr float SpaceL = 44;

// --- sizes of recurring parts ---
inline constexpr float TopBarHeight = 150;
inline constexpr float NavBarHeight = 170;
inline constexpr float TabBarHeight = 110;
inline constexpr float PaletteHeight = 230;
inline constexpr float SwatchSize = 150;
inline constexpr float IconSize = 72;
inline constexpr float ButtonHeight = 120;
inline constexpr float TileTargetWidth = 330; // a library tile's width before the grid divides the row

// --- corner radii ---
inline constexpr float RadiusS = 16;
inline constexpr float RadiusM = 28;
inline constexpr float RadiusL = 48;

// --- durations ---
inline constexpr float ScreenFade = 0.25f;
inline constexpr float ScreenSwipe = 0.3f;
inline constexpr float PopupAnim = 0.25f;
inline constexpr float BackButtonFade = 0.3f;

// A name for the player: "autumn_tree" reads "Autumn tree" (underscores and dashes become spaces,
// the first letter is upper case, trailing numbers stay: "mandala_2" reads "Mandala 2").
std::string DisplayName(std::string_view id);

} // namespace Cobaltine::Theme
