/*
 * Builds a two-button question popup in code and fills its texts at each opening. Build lays out
 * the backdrop, panel, labels and buttons once and leaves the title, message and confirm texts
 * empty; OnShowing, reached through Popup::Show, writes the opener's values into them. Either
 * button ends in Popup::Hide, which hands the answer to the opener's callback.
 */
#include "ui/popups/ConfirmPopup.h"

#include "engine/GameObject.h"
#include "engine/gfx/Text.h"
#include "engine/gfx/UIImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "ui/theme/Theme.h"
#include "ui/theme/UiFactory.h"

namespace Cobaltine {
using namespace UiFactory;

ConfirmPopup& ConfirmPopup::Build(Engine::GameObject& parent, const std::string& objectName) {
    Engine::GameObject& root = Layer(parent, objectName);
    Popup::AddDimmedBackdrop(root);
    Engine::GameObject& panel = Engine::UIObject::Create("panel", root);
    Place(panel, {0.5f, 0.5f}, {860, 620});
    auto& panelImage = panel.AddComponent<Engine::UIImage>();
    panelImage.SetColor(Theme::Colors::Surface());
    panelImage.SetCornerRadius(Theme::RadiusL);
    auto& popup = root.AddConfigured<ConfirmPopup>([&](ConfirmPopup& p) {
        p.animType = AnimType::Zoom;
        p.animDuration = Theme::PopupAnim;
        p.animContainer = &Engine::UIObject::RectOf(panel);
    });
    popup.titleText = &Label(panel, "title", "", Theme::TextHeading, Theme::Colors::Ink());
    Place(popup.titleText->Object(), {0.5f, 1}, {760, 100}, {0, -Theme::SpaceL});
    popup.messageText = &Label(panel, "message", "", Theme::TextBody, Theme::Colors::InkSoft());
    // Leaves 200 units free at the bottom for the buttons and 170 at the top for the title.
    Stretch(popup.messageText->Object(), {Theme::SpaceL + 20, 200}, {-Theme::SpaceL - 20, -170});

    // The middle of a button whose lower edge is SpaceL above the panel's bottom, hence the centre
    // pivots set below. With x at -190 and 190 and a width of 340, the buttons span -360 to -20
    // and 20 to 360.
    const float y = Theme::SpaceL + Theme::ButtonHeight / 2;
    Engine::Button& cancel =
        TextButton(panel, "cancel_button", "Cancel", Theme::Colors::SurfaceDim(), Theme::Colors::Ink(),
                   {0.5f, 0}, {340, Theme::ButtonHeight}, {-190, y});
    Engine::UIObject::RectOf(cancel.Object()).SetPivot({0.5f, 0.5f});
    cancel.OnClick().Add([&popup] { popup.Hide(true); });
    Engine::Button& confirm =
        TextButton(panel, "confirm_button", "", Theme::Colors::Danger(), Theme::Colors::OnAccent(), {0.5f, 0},
                   {340, Theme::ButtonHeight}, {190, y});
    Engine::UIObject::RectOf(confirm.Object()).SetPivot({0.5f, 0.5f});
    popup.confirmText = &Label(confirm.Object(), "label", "", Theme::TextBody, Theme::Colors::OnAccent());
    confirm.OnClick().Add([&popup] { popup.HideWithAction(ConfirmAction); });
    return popup;
}

// The pointer form of any_cast gives null for another type instead of throwing, so a literal
// stored as const char* is skipped.
void ConfirmPopup::OnShowing(const PopupData& inData) {
    Engine::Text* texts[] = {titleText, messageText, confirmText};
    for (size_t i = 0; i < std::size(texts); ++i)
        if (i < inData.size())
            if (const auto* s = std::any_cast<std::string>(&inData[i]))
                texts[i]->SetText(*s);
}

} // namespace Cobaltine
