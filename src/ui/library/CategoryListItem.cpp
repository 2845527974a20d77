#include "ui/library/CategoryListItem.h"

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

Engine::GameObject& CategoryListItem::Build(Engine::GameObject& parent) {
    Engine::GameObject& root = Engine::UIObject::Create("category_tab", parent);
    Engine::UIObject::RectOf(root).SetSizeDelta({220, Theme::TabBarHeight});
    auto& hit = root.AddComponent<Engine::UIImage>();
    hit.SetColor(RgbaColor::Clear());
    root.AddComponent<Engine::Button>().SetTargetGraphic(nullptr);
    auto& item = root.AddComponent<CategoryListItem>();
    item.normalColor = Theme::Colors::InkSoft();
    item.selectedColor = Theme::Colors::Accent();
    item.categoryText = &Label(root, "title", "", Theme::TextBody, item.normalColor);
    // One line always: the tab is as wide as its title, measured at the scale of the moment, and
    // the glyphs' widths change a little with the canvas scale (a resize), which would otherwise
    // wrap a two-word title ("Stained Glass") onto a second, cut-off line.
    item.categoryText->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    Engine::GameObject& line = Engine::UIObject::Create("underline", root);
    Engine::RectTransform& lineRect = Engine::UIObject::RectOf(line);
    lineRect.SetAnchors({0, 0}, {1, 0});
    lineRect.SetPivot({0.5f, 0});
    lineRect.SetSizeDelta({-2 * Theme::SpaceM, 8});
    lineRect.SetAnchoredPosition({0, Theme::SpaceS});
    item.underlineObject = &line.AddComponent<Engine::UIImage>();
    item.underlineObject->SetCornerRadius(4);
    item.underlineObject->SetRaycastTarget(false);
    return root;
}

void CategoryListItem::Setup(const std::string& displayText) {
    categoryText->SetText(displayText);
    const float width = categoryText->PreferredSize().x + 2 * Theme::SpaceL;
    Engine::UIObject::RectOf(Object()).SetSizeDelta({width, Theme::TabBarHeight});
}

void CategoryListItem::SetSelected(bool value) {
    selected = value;
    const RgbaColor c = value ? selectedColor : normalColor;
    categoryText->SetColor(c);
    underlineObject->SetColor(c);
    underlineObject->Object().SetActive(value);
}

} // namespace Cobaltine::Tintwork
