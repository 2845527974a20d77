/*
 * Builds the permission notice as a tree of UI objects and fills in the permission's name each
 * time it is shown. Build works from the outside in: root, panel, texts and button first, then the
 * popup component that points at them, and last the click handler that needs the component. The
 * body text is left unset until OnShowing runs.
 */
#include "share/PermissionsPopup.h"

#include "common/Format.h"
#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/gfx/Text.h"
#include "engine/gfx/UIImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "ui/popups/PopupManager.h"

#include <any>

namespace Cobaltine::Tintwork {

void PermissionsPopup::OnShowing(const PopupData& inData) {
    // The pointer form of any_cast gives null on a type mismatch where the value form would throw,
    // so data of the wrong type is treated like no data.
    const std::string* name = inData.empty() ? nullptr : std::any_cast<std::string>(&inData.front());
    if (!name)
        LogWarning("[PermissionsPopup] Opened without the permission's name.");
    // Formatted from messageBody on each showing, so a name from an earlier showing doesn't
    // linger. Without a name, an empty string takes its place.
    if (messageText)
        messageText->SetText(Format(messageBody, name ? *name : std::string()));
}

namespace {
// Anchors are fractions of the parent and offsets are distances from those anchors, so a negative
// offsetMax pulls an edge inwards.
Engine::RectTransform& Stretch(Engine::GameObject& o, Vec2 min, Vec2 max, Vec2 offsetMin = {0, 0},
                               Vec2 offsetMax = {0, 0}) {
    Engine::RectTransform& rt = Engine::UIObject::RectOf(o);
    rt.SetAnchors(min, max);
    rt.SetOffsetMin(offsetMin);
    rt.SetOffsetMax(offsetMax);
    return rt;
}
} // namespace

PermissionsPopup& PermissionsPopup::Build(Engine::GameObject& parent, PopupManager* manager) {
    Engine::GameObject& root = Engine::UIObject::Create("permissions_popup", parent);
    Stretch(root, {0, 0}, {1, 1});
    Popup::AddDimmedBackdrop(root);

    // Canvas units: the panel is 900 wide on the 1080-wide reference layout.
    Engine::GameObject& panel = Engine::UIObject::Create("panel", root);
    Engine::RectTransform& panelRect = Engine::UIObject::RectOf(panel);
    panelRect.SetSizeDelta({900, 720});
    auto& panelImage = panel.AddComponent<Engine::UIImage>();
    panelImage.SetColor(RgbaColor::FromBytes(255, 252, 247));
    panelImage.SetCornerRadius(48);

    Engine::GameObject& title = Engine::UIObject::Create("title", panel);
    // Pinned to the panel's top edge: 60 in from each side leaves 780 of the 900 width, and -150
    // to -50 makes it 100 high.
    Stretch(title, {0, 1}, {1, 1}, {60, -150}, {-60, -50});
    auto& titleText = title.AddComponent<Engine::Text>();
    titleText.SetText("Permission needed");
    titleText.SetFontSize(60);
    titleText.SetColor(RgbaColor::FromBytes(60, 52, 70));
    titleText.SetAlignment(Engine::TextAnchor::MiddleCenter);

    Engine::GameObject& message = Engine::UIObject::Create("message", panel);
    // The insets leave 760 by 350 of the 900 by 720 panel, clear of the title above and the button
    // below.
    Stretch(message, {0, 0}, {1, 1}, {70, 200}, {-70, -170});
    auto& text = message.AddComponent<Engine::Text>();
    text.SetFontSize(40);
    text.SetColor(RgbaColor::FromBytes(80, 72, 90));
    text.SetAlignment(Engine::TextAnchor::UpperCenter);
    text.SetHorizontalOverflow(Engine::HorizontalWrapMode::Wrap);

    Engine::GameObject& ok = Engine::UIObject::Create("ok_button", panel);
    // Both anchors are the same point, so the offsets alone give the size: 380 wide and 110 high.
    // The corner radius of 55 is half that height, which rounds the ends fully.
    Stretch(ok, {0.5f, 0}, {0.5f, 0}, {-190, 50}, {190, 160});
    auto& okImage = ok.AddComponent<Engine::UIImage>();
    okImage.SetColor(RgbaColor::FromBytes(120, 96, 220));
    okImage.SetCornerRadius(55);
    auto& button = ok.AddComponent<Engine::Button>();
    button.SetTargetGraphic(&okImage);
    Engine::GameObject& okLabel = Engine::UIObject::Create("label", ok);
    Stretch(okLabel, {0, 0}, {1, 1});
    auto& okText = okLabel.AddComponent<Engine::Text>();
    okText.SetText("OK");
    okText.SetFontSize(48);
    okText.SetColor(RgbaColor::White());
    okText.SetAlignment(Engine::TextAnchor::MiddleCenter);

    // The popup keeps the addresses of the text and the panel's rectangle, so both have to exist
    // before this step.
    auto& popup = root.AddConfigured<PermissionsPopup>([&](PermissionsPopup& p) {
        p.messageText = &text;
        p.animType = AnimType::Zoom;
        p.animContainer = &panelRect;
    });
    // Added after the component because the closure refers to it; the button sits under the same
    // root as the popup.
    button.OnClick().Add([&popup] { popup.Hide(false); });
    // GameScreenSharing opens the popup through the manager by id, which needs this registration.
    // Without a manager the popup is still built and returned.
    if (manager)
        manager->AddPopup(Id, popup);
    return popup;
}

} // namespace Cobaltine::Tintwork
