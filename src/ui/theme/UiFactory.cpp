/*
 * Builds UI objects under a parent: each builder creates the object, sets its rect and then adds
 * its components. Stretch and Place are the two ways a rect is set; Layer, Label and Panel go
 * through the first, Icon and TextButton through the second, and IconButton is a TextButton
 * without text plus an Icon. The icon textures sit in one map that owns them, and images get plain
 * pointers into it.
 */
#include "ui/theme/UiFactory.h"

#include "engine/GameObject.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/UIImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "ui/theme/Theme.h"

#include <map>
#include <memory>

namespace Cobaltine::UiFactory {
namespace {
// Main thread only; emptied at scene end so no texture outlives the renderer.
std::map<std::string, std::unique_ptr<Engine::Texture>>& Icons() {
    static std::map<std::string, std::unique_ptr<Engine::Texture>> icons;
    return icons;
}
} // namespace

Engine::RectTransform& Stretch(Engine::GameObject& object, Vec2 offsetMin, Vec2 offsetMax) {
    Engine::RectTransform& rect = Engine::UIObject::RectOf(object);
    // Offsets are measured from the parent's corners, so an inset of 10 on all sides is {10, 10}
    // and {-10, -10}.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetOffsetMin(offsetMin);
    rect.SetOffsetMax(offsetMax);
    return rect;
}

Engine::RectTransform& Place(Engine::GameObject& object, Vec2 anchor, Vec2 size, Vec2 offset) {
    Engine::RectTransform& rect = Engine::UIObject::RectOf(object);
    rect.SetAnchors(anchor, anchor);
    // With the pivot on the anchor, offset is the gap to the parent's edge: anchor {0, 1} with
    // offset {28, -28} puts the top-left corner 28 right of and 28 below the parent's.
    rect.SetPivot(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
    return rect;
}

Engine::GameObject& Layer(Engine::GameObject& parent, std::string name) {
    Engine::GameObject& o = Engine::UIObject::Create(std::move(name), parent);
    Stretch(o);
    return o;
}

Engine::Text& Label(Engine::GameObject& parent, std::string name, const std::string& text, float size,
                    RgbaColor color, Engine::TextAnchor alignment, const char* font) {
    Engine::GameObject& o = Layer(parent, std::move(name));
    auto& label = o.AddComponent<Engine::Text>();
    label.SetFont(font ? font : Theme::FontBold);
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(alignment);
    // Text lies over the button it names, so it must not take the press.
    label.SetRaycastTarget(false);
    return label;
}

Engine::UIImage& Panel(Engine::GameObject& parent, std::string name, RgbaColor color, float radius,
                       bool raycastTarget) {
    Engine::GameObject& o = Layer(parent, std::move(name));
    auto& image = o.AddComponent<Engine::UIImage>();
    image.SetColor(color);
    image.SetCornerRadius(radius);
    image.SetRaycastTarget(raycastTarget);
    return image;
}

Engine::UIImage& Icon(Engine::GameObject& parent, std::string name, const std::string& icon, RgbaColor color,
                      Vec2 anchor, float size, Vec2 offset) {
    Engine::GameObject& o = Engine::UIObject::Create(std::move(name), parent);
    Place(o, anchor, {size, size}, offset);
    auto& image = o.AddComponent<Engine::UIImage>();
    image.SetTexture(IconTexture(icon));
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

Engine::Button& TextButton(Engine::GameObject& parent, std::string name, const std::string& text,
                           RgbaColor fill, RgbaColor textColor, Vec2 anchor, Vec2 size, Vec2 offset) {
    Engine::GameObject& o = Engine::UIObject::Create(std::move(name), parent);
    Place(o, anchor, size, offset);
    auto& image = o.AddComponent<Engine::UIImage>();
    image.SetColor(fill);
    // Half the height rounds the ends fully: a button 120 high gets a radius of 60.
    image.SetCornerRadius(size.y / 2);
    auto& button = o.AddComponent<Engine::Button>();
    // IconButton passes an empty text and relies on getting no label object.
    if (!text.empty())
        Label(o, "label", text, Theme::TextBody, textColor);
    return button;
}

Engine::Button& IconButton(Engine::GameObject& parent, std::string name, const std::string& icon,
                           RgbaColor fill, RgbaColor iconColor, Vec2 anchor, float size, Vec2 offset) {
    Engine::Button& button =
        TextButton(parent, std::move(name), "", fill, iconColor, anchor, {size, size}, offset);
    button.Object().GetComponent<Engine::UIImage>()->SetShape(Engine::UIImage::Shape::Circle);
    // The icon takes 55% of the button, 66 units of 120. TimeLapsePopup looks this child up by the
    // name "icon", so the name has to stay.
    Icon(button.Object(), "icon", icon, iconColor, {0.5f, 0.5f}, size * 0.55f);
    return button;
}

Engine::Texture* IconTexture(const std::string& name) {
    auto& icons = Icons();
    auto it = icons.find(name);
    // Decoded when first drawn: most icons of the scene (the game screen's, the popups') are not
    // on the first frame.
    if (it == icons.end())
        it = icons.emplace(name, Engine::Texture::LoadPngOnFirstUse("ui/" + name + ".png")).first;
    // The map keeps ownership; the pointer stays valid while other icons are added, until
    // ClearIcons.
    return it->second.get();
}

void ClearIcons() {
    // Pointers handed out by IconTexture dangle from here on, so nothing may draw with them
    // afterwards.
    Icons().clear();
}

} // namespace Cobaltine::UiFactory
