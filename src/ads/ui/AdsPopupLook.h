#pragma once
// The look shared by the advertising popups: the game's own popup look (ui/theme/Theme.h), in
// canvas units of the game's 1080-wide reference layout: a dimmed backdrop over the whole popup
// canvas, a rounded panel, a title, a wrapped message and pill buttons. Each popup's Build uses
// these; the popups themselves only need their configured fields.
#include "common/Types.h"
#include "ui/theme/Theme.h"

#include <string>

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Text;
} // namespace Engine

namespace Cobaltine::AdsPopupLook {

// The theme's colours under the names the popups use: titles, messages, the panel, the main action,
// rewards and the quiet (secondary) action.
inline const RgbaColor Ink = Theme::Colors::Ink();
inline const RgbaColor Body = Theme::Colors::InkSoft();
inline const RgbaColor Panel = Theme::Colors::Surface();
inline const RgbaColor Accent = Theme::Colors::Accent();
inline const RgbaColor Reward = Theme::Colors::Positive();
inline const RgbaColor Quiet = Theme::Colors::SurfaceDim();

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
// Its caption is in the theme's ink on a light fill (Quiet), in white on the others.
Engine::Button& Pill(Engine::GameObject& parent, const char* name, float x, float width, RgbaColor color,
                     const std::string& caption, Engine::Text** captionText = nullptr);

} // namespace Cobaltine::AdsPopupLook
