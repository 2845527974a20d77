/*
 * Builds one palette cell and switches its parts to show colour, progress, selection and
 * completion. Build wires the child objects into the item's pointers, which the other methods use
 * without null tests, so an item has to come from Build. Setup then resets all visible state for a
 * new colour, and SetProgress, SetSelected and SetCompleted each change their own part afterwards.
 * The finished state is held in the active flag of the check mark rather than in a separate field.
 */
#include "ui/game/ColorListItem.h"

#include "engine/GameObject.h"
#include "engine/gfx/Text.h"
#include "engine/gfx/UIImage.h"
#include "engine/sdl/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "ui/game/ProgressRing.h"
#include "ui/theme/Theme.h"
#include "ui/theme/UiFactory.h"

namespace Cobaltine::Tintwork {
namespace {
// Weighted brightness of the three channels, with green counting most and blue least.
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
    // The insets take 20 off both width and height, the same as for the progress ring, but 4 and
    // 16 are uneven, so this circle sits 6 units off centre and is not fully covered by the ring.
    Stretch(shadow.Object(), {10, 4}, {-10, -16});
    item.coloringpallete = &shadow.Object();
    Engine::UIImage& ring = Panel(root, "selected", Theme::Colors::Accent(), 0);
    ring.SetShape(Engine::UIImage::Shape::Circle);
    item.selectedObj = &ring.Object();
    // Radii in a 150 cell: selection 75, progress ring 65 to 54, swatch 54 (the ring meets it).
    Engine::GameObject& progress = Engine::UIObject::Create("progress_ring", root);
    Stretch(progress, {10, 10}, {-10, -10});
    item.progressRing = &progress.AddComponent<ProgressRing>();
    // The ring must not take the tap itself; the hit area on the root does that.
    item.progressRing->SetRaycastTarget(false);
    item.progressRing->SetThickness(11);
    item.progressRing->SetTrackColor(RingTrackColor());
    Engine::UIImage& swatch = Panel(root, "color", RgbaColor::White(), 0);
    swatch.SetShape(Engine::UIImage::Shape::Circle);
    // An inset of 21 leaves 150 - 42 = 108 across, a radius of 54. That equals the ring's outer 65
    // less its thickness of 11, so these numbers have to change together.
    Stretch(swatch.Object(), {21, 21}, {-21, -21});
    item.colorImage = &swatch;
    item.numberText = &Label(swatch.Object(), "number", "", Theme::TextHeading, Theme::Colors::Ink());
    Engine::UIImage& check = Icon(swatch.Object(), "completed", "check", RgbaColor::White(), {0.5f, 0.5f},
                                  Theme::SwatchSize * 0.45f);
    item.completedObj = &check.Object();
    return root;
}

void ColorListItem::Setup(RgbaColor color, int number) {
    colorImage->SetColor(color);
    // Chooses a readable colour for number and check: pure yellow gives 0.2126 + 0.7152 = 0.93 and
    // gets the dark ink, pure blue gives 0.07 and gets white.
    const RgbaColor ink = Luminance(color) > 0.6f ? Theme::Colors::Ink() : RgbaColor::White();
    numberText->SetColor(ink);
    numberText->SetText(std::to_string(number));
    numberText->SetEnabled(true);
    static_cast<Engine::UIImage*>(completedObj->GetComponent<Engine::UIImage>())->SetColor(ink);
    selectedObj->SetActive(false);
    completedObj->SetActive(false);
    coloringpallete->SetActive(true);
    progressRing->SetColor(RingColor(color));
    // A total of 0 draws a full ring, which stands until the list supplies the real counts.
    SetProgress(0, 0);
    // A reused item may still have a complet() waiting from its previous colour; left running, it
    // would hide coloringpallete under the new one.
    StopAllRoutines();
}

RgbaColor ColorListItem::RingColor(RgbaColor color) {
    const RgbaColor ink = Theme::Colors::Ink();
    constexpr float toInk = 0.3f;
    // Moves each channel 30 % of the way to the ink: a channel at 1.0 with ink at 0.1 becomes
    // 0.73. Alpha is fixed at 1 whatever the input has.
    return RgbaColor(color.r + (ink.r - color.r) * toInk, color.g + (ink.g - color.g) * toInk,
                     color.b + (ink.b - color.b) * toInk, 1);
}

RgbaColor ColorListItem::RingTrackColor() {
    return Theme::Colors::SurfaceDim();
}

void ColorListItem::SetProgress(int coloured, int total) {
    progressColoured = coloured;
    progressTotal = total;
    // 3 of 12 regions give 0.25; the test on total also avoids a division by zero.
    progressRing->SetFraction(total > 0 ? float(coloured) / float(total) : 1.0f);
}

void ColorListItem::SetSelected(bool isSelected) {
    selectedObj->SetActive(isSelected);
}

bool ColorListItem::IsCompleted() const {
    // Reads the mark's own flag, so a finished item that the row has hidden still counts as
    // finished.
    return completedObj->ActiveSelf();
}

// Does not test for an earlier call: each one vibrates and starts another delayed hide, which is
// why CheckCompleted asks IsCompleted first.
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
