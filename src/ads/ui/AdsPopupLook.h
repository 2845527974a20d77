#pragma once
// The look shared by the advertising popups, in canvas units of the game's 1080-wide reference
// layout: a dimmed backdrop over the whole popup canvas, a rounded panel, a title, a wrapped
// message and pill buttons. Each popup's Build uses these; the popups themselves only need their
// configured fields.
#include "common/PastelPalette.h"
#include "common/Types.h"

#include <string>

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Text;
} // namespace Engine

namespace Cobaltine::AdsPopupLook {

const RgbaColor Ink = RgbaColor::FromBytes(60, 52, 70);
const RgbaColor Body = RgbaColor::FromBytes(80, 72, 90);
const RgbaColor Panel = RgbaColor::FromBytes(255, 252, 247);
const RgbaColor Accent = RgbaColor::FromBytes(120, 96, 220);
const RgbaColor Reward = PastelPalette::Mint; // rewards, as on the simulated ads
const RgbaColor Quiet = RgbaColor::FromBytes(170, 164, 184);

// The popup's root under parent, stretched over it, with the dimmed backdrop.
Engine::GameObject& Root(Engine::GameObject& parent, const char* name);
// A centred panel of the given size (canvas units).
Engine::GameObject& PanelOf(Engine::GameObject& root, float width, float height);
Engine::RectTransform& Stretch(Engine::GameObject& o, Vec2 min, Vec2 max, Vec2 offsetMin = {0, 0},
                               Vec2 offsetMax = {0, 0});
// A text stretched between offsets inside parent.
Engine::Text& TextIn(Engine::GameObject& parent, const char* name, Vec2 min, Vec2 max, Vec2 offsetMin,
                     Vec2 offsetMax, float size, RgbaColor color);
// A pill button centred at x on a row object; returns the button, its object is button.Object().
Engine::Button& Pill(Engine::GameObject& parent, const char* name, float x, float width, RgbaColor color,
                     const std::string& caption, Engine::Text** captionText = nullptr);

} // namespace Cobaltine::AdsPopupLook
