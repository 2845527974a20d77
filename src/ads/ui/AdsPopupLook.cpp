/*
 * Builds the shared pieces of the popups out of engine UI objects. Stretch does the layout for
 * Root and TextIn, and Pill uses TextIn for its caption. Each piece is created under the parent it
 * is given and returned by reference for the caller to go on with; nothing is remembered here
 * between calls.
 */
#include "ads/ui/AdsPopupLook.h"

#include "engine/GameObject.h"
#include "engine/gfx/Text.h"
#include "engine/gfx/UIImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "ui/popups/Popup.h"

namespace Cobaltine::AdsPopupLook {

// The anchors are fractions of the parent, and the offsets are canvas units from them, so a
// negative offsetMax insets the top right corner. Across a 900-wide parent, offsets of 60 and -60
// leave 780.
Engine::RectTransform& Stretch(Engine::GameObject& o, Vec2 min, Vec2 max, Vec2 offsetMin, Vec2 offsetMax) {
    Engine::RectTransform& rt = Engine::UIObject::RectOf(o);
    rt.SetAnchors(min, max);
    rt.SetOffsetMin(offsetMin);
    rt.SetOffsetMax(offsetMax);
    return rt;
}

Engine::GameObject& Root(Engine::GameObject& parent, const char* name) {
    Engine::GameObject& root = Engine::UIObject::Create(name, parent);
    Stretch(root, {0, 0}, {1, 1});
    Popup::AddDimmedBackdrop(root);
    return root;
}

Engine::GameObject& PanelOf(Engine::GameObject& root, float width, float height) {
    Engine::GameObject& panel = Engine::UIObject::Create("panel", root);
    Engine::UIObject::RectOf(panel).SetSizeDelta({width, height});
    auto& image = panel.AddComponent<Engine::UIImage>();
    image.SetColor(Panel);
    image.SetCornerRadius(Theme::RadiusL);
    return panel;
}

Engine::Text& TextIn(Engine::GameObject& parent, const char* name, Vec2 min, Vec2 max, Vec2 offsetMin,
                     Vec2 offsetMax, float size, RgbaColor color) {
    Engine::GameObject& o = Engine::UIObject::Create(name, parent);
    Stretch(o, min, max, offsetMin, offsetMax);
    auto& text = o.AddComponent<Engine::Text>();
    text.SetFont(Theme::FontBold);
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetAlignment(Engine::TextAnchor::MiddleCenter);
    text.SetHorizontalOverflow(Engine::HorizontalWrapMode::Wrap);
    // A caption lies over its button, so it must not take the touches meant for it.
    text.SetRaycastTarget(false);
    return text;
}

Engine::Button& Pill(Engine::GameObject& parent, const char* name, float x, float width, RgbaColor color,
                     const std::string& caption, Engine::Text** captionText) {
    Engine::GameObject& o = Engine::UIObject::Create(name, parent);
    Engine::RectTransform& rt = Engine::UIObject::RectOf(o);
    // With both anchors in the middle, x counts from the parent's centre and the size delta is the
    // pill's whole size.
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetAnchoredPosition({x, 0});
    rt.SetSizeDelta({width, Theme::ButtonHeight});
    auto& image = o.AddComponent<Engine::UIImage>();
    image.SetColor(color);
    image.SetCornerRadius(Theme::ButtonHeight / 2);
    auto& button = o.AddComponent<Engine::Button>();
    button.SetTargetGraphic(&image);
    // A light fill (relative luminance) carries ink, a coloured one white, as the game's buttons do.
    const bool light = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b > 0.75f;
    // Pure green gives 0.7152, under the limit, and takes the white caption; yellow gives 0.9278
    // and takes ink. The offsets of 20 keep the caption off the round ends.
    Engine::Text& text = TextIn(o, "label", {0, 0}, {1, 1}, {20, 0}, {-20, 0}, Theme::TextBody,
                                light ? Ink : Theme::Colors::OnAccent());
    text.SetText(caption);
    // For callers that set the caption later; null when they have no use for it.
    if (captionText)
        *captionText = &text;
    return button;
}

} // namespace Cobaltine::AdsPopupLook
