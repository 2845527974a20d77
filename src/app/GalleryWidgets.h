#pragma once
// The gallery's palette and the small builders its pages share: rects placed from a parent's
// top-left corner (y counted downwards, as a layout is read), shapes, cards, labels and pill buttons.
// All sizes are canvas units of the 540 x 960 reference screen.
#include "common/PastelPalette.h"
#include "common/Types.h"
#include "engine/gfx/Text.h"

#include <string>

namespace Engine {
class Button;
class GameObject;
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
class UIImage;
} // namespace Engine

namespace Cobaltine::Tintwork::Gallery {

// The soft palette of the screens outside the themed UI, and two colours of the gallery's own.
using PastelPalette::Coral;
using PastelPalette::Ink;
using PastelPalette::Lavender;
using PastelPalette::Mint;
using PastelPalette::Muted;
using PastelPalette::Sky;
using PastelPalette::Sun;
inline const RgbaColor Rose = RgbaColor::FromBytes(224, 122, 95);
inline const RgbaColor Shadow = RgbaColor(0.24f, 0.25f, 0.36f, 0.08f);
inline const RgbaColor Swatches[] = {Coral, Sun, Mint, Sky, Lavender, Rose};

inline constexpr const char* Regular = "fonts/Quicksand-Regular.ttf";
inline constexpr float Width = 540;

// A swatch mixed towards white by amount (0..1).
RgbaColor Pale(RgbaColor c, float amount);
// A child rect placed from its parent's top-left corner, y counted downwards, size w x h.
Engine::GameObject& Box(Engine::GameObject& parent, const char* name, float x, float yDown, float w, float h);
// A child rect stretched over its parent.
Engine::GameObject& Fill(Engine::GameObject& parent, const char* name);
// Moves the pivot to the centre keeping the rect in place, so scale and rotation act about it.
void PivotAtCentre(Engine::GameObject& o);
Engine::UIImage& Shape(Engine::GameObject& o, RgbaColor color, float radius);
// A white card with a soft shadow below it; returns the card.
Engine::GameObject& Card(Engine::GameObject& parent, const char* name, float x, float yDown, float w,
                         float h);
Engine::Text& Label(Engine::GameObject& parent, const char* name, float x, float yDown, float w, float h,
                    const std::string& s, float size, RgbaColor color,
                    Engine::TextAnchor anchor = Engine::TextAnchor::MiddleLeft, const char* font = nullptr);
Engine::Button& PillButton(Engine::GameObject& parent, const char* name, float x, float yDown, float w,
                           RgbaColor color, const std::string& caption, float height = 44);

// A scroll view over a clipped viewport (inset 4) whose content is a fitting grid of the given
// cells, filled from the top. The view gets a pale rounded shape that catches presses between
// tiles. The caller adds the tiles (or a list handler) and connects content and viewport to the
// scroll view once they are in place.
struct ScrollGrid {
    Engine::ScrollRect* scroll;
    Engine::RectTransform* viewport;
    Engine::RectTransform* content;
    Engine::GridLayoutGroup* grid;
};
ScrollGrid MakeScrollGrid(Engine::GameObject& view, Vec2 cellSize);

} // namespace Cobaltine::Tintwork::Gallery
