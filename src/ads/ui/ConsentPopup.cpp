/*
 * Builds the consent question and passes the player's answer on. Build lays out the panel,
 * attaches the popup to the root and ties each button to Answer, which hides the popup with the
 * answer as text and then gives the number to the ads manager.
 */
#include "ads/ui/ConsentPopup.h"

#include "ads/MobileAdsManager.h"
#include "ads/ui/AdsPopupLook.h"
#include "engine/GameObject.h"
#include "engine/gfx/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "ui/popups/PopupManager.h"

namespace Cobaltine {

void ConsentPopup::Answer(int status) {
    // Any status but 1 is reported here as non-personalized, while the manager gets the number
    // unchanged, so callers should keep to 0 and 1. Hiding comes first, so whatever the manager
    // does with the answer follows it.
    Hide(false, {std::string(status == 1 ? "personalized" : "non_personalized")});
    if (MobileAdsManager* ads = MobileAdsManager::Instance())
        ads->SetConsentStatus(status);
}

ConsentPopup& ConsentPopup::Build(Engine::GameObject& parent, PopupManager* manager, const std::string& id) {
    using namespace AdsPopupLook;
    Engine::GameObject& root = Root(parent, "consent_popup");
    Engine::GameObject& panel = PanelOf(root, 900, 900);
    Engine::Text& title =
        TextIn(panel, "title", {0, 1}, {1, 1}, {60, -170}, {-60, -50}, Theme::TextHeading, Ink);
    title.SetText("Your ads, your choice");
    Engine::Text& message =
        TextIn(panel, "message", {0, 0}, {1, 1}, {70, 340}, {-70, -190}, Theme::TextBody, Body);
    message.SetText("Tintwork is free thanks to ads. May our ad partner use data about how you use this "
                    "device to show ads that suit you? You can play either way.");
    Engine::GameObject& yesRow = Engine::UIObject::Create("personalized_row", panel);
    // Measured from the panel's bottom, this row takes 190 to 310 and the other 50 to 170, which
    // leaves 30 units free below the message at 340.
    Stretch(yesRow, {0, 0}, {1, 0}, {0, 190}, {0, 310});
    Engine::Button& yes = Pill(yesRow, "personalized_button", 0, 700, Accent, "Yes, ads that suit me");
    Engine::GameObject& noRow = Engine::UIObject::Create("non_personalized_row", panel);
    Stretch(noRow, {0, 0}, {1, 0}, {0, 50}, {0, 170});
    Engine::Button& no = Pill(noRow, "non_personalized_button", 0, 700, Quiet, "No, ads for everyone");
    auto& popup = root.AddConfigured<ConsentPopup>([&](ConsentPopup& p) {
        p.canAndroidBackClosePopup = false;
        p.animType = AnimType::Zoom;
        p.animContainer = panel.GetComponent<Engine::RectTransform>();
    });
    // The handlers refer to the popup component itself, which sits on the root above both buttons.
    yes.OnClick().Add([&popup] { popup.Answer(1); });
    no.OnClick().Add([&popup] { popup.Answer(0); });
    // Without a manager the popup is built but not registered under id, and showing it is up to
    // the caller.
    if (manager)
        manager->AddPopup(id, popup);
    return popup;
}

} // namespace Cobaltine
