#include "ui/game/ColorListItem.h"

#include "engine/GameObject.h"
#include "engine/gfx/Text.h"
#include "engine/gfx/UIImage.h"
#include "engine/sdl/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "ui/theme/Theme.h"
#include "ui/theme/UiFactory.h"

namespace Cobaltine::Tintwork {
namespace {
float Luminance(RgbaColor c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}
} // namespace

Engine::GameObject& ColorListItem::Build(Engine::GameObject& parent) {
    using namespace UiFactory;
    Engine::GameObject& root = Engine::UIObject::Create("color_item", parent);
    Engine::UIObject::RectOf(root).SetSizeDelta({Theme::SwatchSize, Theme::SwatchSize});
    // A transparent hit area over the whole cell, so a tap between ring and swatch still selects.
    auto& hit = root.AddComponent<Engine::UIImage>();
    hit.SetColor(RgbaColor::Clear());
    auto& item = root.AddComponent<ColorListItem>();
    root.AddComponent<Engine::Button>().SetTargetGraphic(nullptr);

    Engine::UIImage& shadow = Panel(root, "coloringpallete", Theme::Colors::SurfaceDim(), 0);
    shadow.SetShape(Engine::UIImage::Shape::Circle);
    Stretch(shadow.Object(), {10, 4}, {-10, -16});
    item.coloringpallete = &shadow.Object();
    Engine::UIImage& ring = Panel(root, "selected", Theme::Colors::Accent(), 0);
    ring.SetShape(Engine::UIImage::Shape::Circle);
    item.selectedObj = &ring.Object();
    Engine::UIImage& swatch = Panel(root, "color", RgbaColor::White(), 0);
    swatch.SetShape(Engine::UIImage::Shape::Circle);
    Stretch(swatch.Object(), {14, 14}, {-14, -14});
    item.colorImage = &swatch;
    item.numberText = &Label(swatch.Object(), "number", "", Theme::TextHeading, Theme::Colors::Ink());
    Engine::UIImage& check = Icon(swatch.Object(), "completed", "check", RgbaColor::White(), {0.5f, 0.5f},
                                  Theme::SwatchSize * 0.45f);
    item.completedObj = &check.Object();
    return root;
}

void ColorListItem::Setup(RgbaColor color, int number) {
    colorImage->SetColor(color);
    const RgbaColor ink = Luminance(color) > 0.6f ? Theme::Colors::Ink() : RgbaColor::White();
    numberText->SetColor(ink);
    numberText->SetText(std::to_string(number));
    numberText->SetEnabled(true);
    static_cast<Engine::UIImage*>(completedObj->GetComponent<Engine::UIImage>())->SetColor(ink);
    selectedObj->SetActive(false);
    completedObj->SetActive(false);
    coloringpallete->SetActive(true);
    StopAllRoutines();
}

void ColorListItem::SetSelected(bool isSelected) {
    selectedObj->SetActive(isSelected);
}

bool ColorListItem::IsCompleted() const {
    return completedObj->ActiveSelf();
}

void ColorListItem::SetCompleted() {
    numberText->SetEnabled(false);
    completedObj->SetActive(true);
    Engine::Device::Vibrate();
    StartRoutine(complet());
}

Engine::Routine ColorListItem::complet() {
    co_await Engine::WaitForSeconds(CompletedHideDelay);
    coloringpallete->SetActive(false);
}

} // namespace Cobaltine::Tintwork
