#pragma once
// Small builders for the objects every screen is made of (stretched rects, labels, rounded panels,
// icons, buttons), all in the theme's style, so the screens' layout code reads as layout. Every
// builder creates a child UI object of parent (the parent owns it) and returns what the caller
// needs next. Icons are the packaged PNGs "ui/<name>.png" (white on transparent, tinted here),
// loaded once per run and shared: the textures live until ClearIcons (scene end).
#include "common/Types.h"
#include "engine/gfx/Text.h"

#include <string>

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Texture;
class UIImage;
} // namespace Engine

namespace Cobaltine::UiFactory {

// Anchors the rect to its parent's corners with the given offsets (offsetMin lower-left,
// offsetMax upper-right, parent units).
Engine::RectTransform& Stretch(Engine::GameObject& object, Vec2 offsetMin = {}, Vec2 offsetMax = {});
// A rect of a fixed size at an anchor point of the parent (anchor = pivot), moved by offset.
Engine::RectTransform& Place(Engine::GameObject& object, Vec2 anchor, Vec2 size, Vec2 offset = {});
// An empty UI object stretched over parent.
Engine::GameObject& Layer(Engine::GameObject& parent, std::string name);
// A text label stretched over parent (its rect can be placed afterwards); never a raycast target.
Engine::Text& Label(Engine::GameObject& parent, std::string name, const std::string& text, float size,
                    RgbaColor color, Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter,
                    const char* font = nullptr);
// A filled, rounded rectangle stretched over parent.
Engine::UIImage& Panel(Engine::GameObject& parent, std::string name, RgbaColor color, float radius,
                       bool raycastTarget = false);
// An icon of the given size at anchor (anchor = pivot) of parent.
Engine::UIImage& Icon(Engine::GameObject& parent, std::string name, const std::string& icon, RgbaColor color,
                      Vec2 anchor, float size, Vec2 offset = {});
// A rounded button of the given size at anchor of parent, with a centred label (text may be empty).
Engine::Button& TextButton(Engine::GameObject& parent, std::string name, const std::string& text,
                           RgbaColor fill, RgbaColor textColor, Vec2 anchor, Vec2 size, Vec2 offset = {});
// A round button holding an icon.
Engine::Button& IconButton(Engine::GameObject& parent, std::string name, const std::string& icon,
                           RgbaColor fill, RgbaColor iconColor, Vec2 anchor, float size, Vec2 offset = {});

// The icon texture "ui/<name>.png"; none (logged once) when it is not packaged.
Engine::Texture* IconTexture(const std::string& name);
void ClearIcons();

} // namespace Cobaltine::UiFactory
