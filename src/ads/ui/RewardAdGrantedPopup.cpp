/*
 * Builds the reward popup's panel, labels and OK button, and fills the labels from the values
 * passed when it is shown. Build hands the labels to the component and, given a manager, registers
 * it so that it can be opened by id.
 */
#include "ads/ui/RewardAdGrantedPopup.h"

#include "ads/ui/AdsPopupLook.h"
#include "engine/GameObject.h"
#include "engine/gfx/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "ui/popups/PopupManager.h"

#include <any>

namespace Cobaltine {
namespace {
std::string StringAt(const PopupData& data, size_t i) {
    if (i >= data.size())
        return {};
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The match is
    // exact: a const char* in the data gives an empty label, so callers must wrap literals in
    // std::string.
    const auto* s = std::any_cast<std::string>(&data[i]);
    return s ? *s : std::string();
}
} // namespace

void RewardAdGrantedPopup::OnShowing(const PopupData& inData) {
    if (titleText)
        titleText->SetText(StringAt(inData, 0));
    if (messageText)
        messageText->SetText(StringAt(inData, 1));
}

RewardAdGrantedPopup& RewardAdGrantedPopup::Build(Engine::GameObject& parent, PopupManager* manager,
                                                  const std::string& id) {
    using namespace AdsPopupLook;
    Engine::GameObject& root = Root(parent, "reward_ad_granted_popup");
    Engine::GameObject& panel = PanelOf(root, 860, 620);
    Engine::Text& title =
        TextIn(panel, "title", {0, 1}, {1, 1}, {60, -170}, {-60, -50}, Theme::TextHeading, Ink);
    Engine::Text& message =
        TextIn(panel, "message", {0, 0}, {1, 1}, {70, 200}, {-70, -180}, Theme::TextBody, Body);
    Engine::GameObject& row = Engine::UIObject::Create("buttons", panel);
    Stretch(row, {0, 0}, {1, 0}, {0, 50}, {0, 170});
    Engine::Button& ok = Pill(row, "ok_button", 0, 380, Reward, "OK");
    auto& popup = root.AddConfigured<RewardAdGrantedPopup>([&](RewardAdGrantedPopup& p) {
        p.titleText = &title;
        p.messageText = &message;
        p.animType = AnimType::Zoom;
        p.animContainer = panel.GetComponent<Engine::RectTransform>();
    });
    // Capturing the reference reaches the component itself, not a local of Build, so the handler
    // still works after Build returns.
    ok.OnClick().Add([&popup] { popup.Hide(false); });
    if (manager)
        manager->AddPopup(id, popup);
    return popup;
}

} // namespace Cobaltine
