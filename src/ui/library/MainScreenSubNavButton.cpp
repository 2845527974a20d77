/*
 * Builds a tab button from an invisible touch area, an icon and a label, and recolours the last
 * two together when the selection changes. Build stores the colours and both graphics in the
 * component; SetSelected then only picks one of the two colours, and the owner attaches its click
 * handler through GetButton.
 */
#include "ui/library/MainScreenSubNavButton.h"

#include "engine/GameObject.h"
#include "engine/gfx/Text.h"
#include "engine/gfx/UIImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "ui/theme/Theme.h"
#include "ui/theme/UiFactory.h"

namespace Cobaltine::Tintwork {
using namespace UiFactory;

MainScreenSubNavButton& MainScreenSubNavButton::Build(Engine::GameObject& parent, std::string name,
                                                      const std::string& icon, const std::string& label) {
    Engine::GameObject& root = Layer(parent, std::move(name));
    auto& hit = root.AddComponent<Engine::UIImage>();
    // The clear image gives the button a touch area over its whole rectangle, also beside the icon
    // and the label.
    hit.SetColor(RgbaColor::Clear());
    // With no target graphic, the button tints nothing itself and the colours are left to
    // SetSelected.
    root.AddComponent<Engine::Button>().SetTargetGraphic(nullptr);
    auto& nav = root.AddComponent<MainScreenSubNavButton>();
    // Set before the icon and the label are made, because both start in normalColor.
    nav.normalColor = Theme::Colors::InkSoft();
    nav.selectedColor = Theme::Colors::Accent();
    nav.buttonIcon =
        &Icon(root, "icon", icon, nav.normalColor, {0.5f, 1}, Theme::IconSize, {0, -Theme::SpaceS});
    nav.buttonText = &Label(root, "label", label, Theme::TextSmall, nav.normalColor);
    Engine::RectTransform& text = Engine::UIObject::RectOf(nav.buttonText->Object());
    // Spans the full width at the bottom edge, with the text box starting SpaceS above it.
    text.SetAnchors({0, 0}, {1, 0});
    text.SetPivot({0.5f, 0});
    text.SetSizeDelta({0, 56});
    text.SetAnchoredPosition({0, Theme::SpaceS});
    return nav;
}

void MainScreenSubNavButton::SetSelected(bool selected) {
    const RgbaColor c = selected ? selectedColor : normalColor;
    if (buttonIcon)
        buttonIcon->SetColor(c);
    if (buttonText)
        buttonText->SetColor(c);
}

Engine::Button* MainScreenSubNavButton::GetButton() const {
    return Object().GetComponent<Engine::Button>();
}

} // namespace Cobaltine::Tintwork
