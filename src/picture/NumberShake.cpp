/*
 * Wobbles one colour number sideways by giving it a label of its own for a moment. Shake checks
 * the region, has the numbers' mesh leave that number out and enables the label; OnUpdate moves
 * the label's rect by Offset until the time is up, and Stop puts everything back. The region index
 * is the state they share: -1 means idle, with the label disabled. Level and settings are read
 * through the numbers label, so both drawings follow the same level.
 */
#include "picture/NumberShake.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "levels/LevelData.h"
#include "picture/ColorNumberLayout.h"
#include "picture/ColorNumbersText.h"
#include "picture/PictureArea.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Cobaltine::Tintwork {

NumberShake* NumberShake::Attach(PictureArea& area) {
    ColorNumbersText* numbers = area.GetColorNumbersText();
    Engine::GameObject* container = area.PictureContainer() ? &area.PictureContainer()->Object() : nullptr;
    if (!numbers || !container)
        return nullptr;
    Engine::GameObject& object = Engine::UIObject::Create("shaking_number", *container);
    Engine::RectTransform& rect = Engine::UIObject::RectOf(object);
    // Stretched over the container with the numbers' own pivot, so that a position computed for
    // their mesh holds here unchanged.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    rect.SetPivot({0, 0});
    auto& shake = object.AddComponent<NumberShake>();
    shake.numbers = numbers;
    shake.SetText(numbers->GetText());
    shake.SetFont(numbers->FontPath());
    shake.SetFontSize(numbers->FontSize());
    shake.SetColor(numbers->Color());
    shake.SetRaycastTarget(false);
    shake.SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    shake.SetVerticalOverflow(Engine::VerticalWrapMode::Overflow);
    shake.SetEnabled(false);
    return &shake;
}

float NumberShake::Offset(float t, float numberSize) {
    if (!(t > 0) || t >= Duration)
        return 0;
    const float rest = 1 - t / Duration;
    // The squared rest makes the swing die away smoothly. A number of size 40 starts with an
    // amplitude of 7.2 pixels; its first peak, a quarter swing in (t = 0.028), reaches about 6.3.
    return Amplitude * numberSize * rest * rest * std::sin(2 * std::numbers::pi_v<float> * Frequency * t);
}

void NumberShake::Shake(int regionIndex) {
    // Comes before the checks, so a request that is then turned down still ends the shake under
    // way.
    Stop();
    LevelData* level = numbers ? numbers->GetLevelData() : nullptr;
    const LevelFileData* file = level ? level->LevelFileData() : nullptr;
    if (!file || regionIndex < 0 || size_t(regionIndex) >= file->regions.size())
        return;
    const Region& r = file->regions[size_t(regionIndex)];
    if (r.colorIndex < 0 || level->LevelSaveData()->coloredRegions.Contains(r.id))
        return;
    const ColorNumberSettings& s = numbers->Settings();
    // Scales the swing only. With limits of 10 and 60, a stored size of 4 swings as 10 and one of
    // 90 as 60.
    size = std::min(s.maxNumberSize, std::max(s.minNumberSize, float(r.numberSize)));
    region = regionIndex;
    elapsed = 0;
    numbers->SetHiddenRegion(regionIndex);
    Engine::UIObject::RectOf(Object()).SetAnchoredPosition({0, 0});
    SetVerticesDirty();
    SetEnabled(true);
}

void NumberShake::Stop() {
    if (region < 0)
        return;
    region = -1;
    elapsed = 0;
    SetEnabled(false);
    Engine::UIObject::RectOf(Object()).SetAnchoredPosition({0, 0});
    if (numbers)
        numbers->SetHiddenRegion(-1);
}

// The level can change between frames, so the stored index is checked against the current region
// list before anything uses it.
void NumberShake::OnUpdate() {
    if (region < 0)
        return;
    LevelData* level = numbers ? numbers->GetLevelData() : nullptr;
    // The picture was cleared or replaced, or the region was coloured meanwhile: nothing to shake.
    if (!level || !level->LevelFileData() || size_t(region) >= level->LevelFileData()->regions.size() ||
        level->LevelSaveData()->coloredRegions.Contains(level->LevelFileData()->regions[size_t(region)].id)) {
        Stop();
        return;
    }
    elapsed += GetScene().DeltaTime();
    if (elapsed >= Duration) {
        Stop();
        return;
    }
    Engine::UIObject::RectOf(Object()).SetAnchoredPosition({Offset(elapsed, size), 0});
}

// Replaces the label's own mesh, which would show all ten digits, with the one number put together
// from their quads.
void NumberShake::OnPopulateMesh(Engine::UIMesh& mesh) {
    LevelData* level = numbers ? numbers->GetLevelData() : nullptr;
    const std::vector<Engine::UIVertex>& glyphs = GlyphStream();
    if (region < 0 || !level || !level->LevelFileData() || glyphs.empty())
        return; // nothing drawn (not the plain digits)
    std::vector<Engine::UIVertex> number;
    // The same settings as the numbers' mesh now (their show threshold follows the zoom).
    ColorNumberLayout::AddNumber(level->LevelFileData()->regions[size_t(region)], glyphs, numbers->Settings(),
                                 number);
    MeshFromStream(number, mesh);
}

} // namespace Cobaltine::Tintwork
