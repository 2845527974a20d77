#include "picture/PictureArea.h"

#include "engine/GameObject.h"
#include "engine/gfx/Outline.h"
#include "engine/gfx/RawImage.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "picture/ColorNumbersText.h"
#include "picture/PictureCreator.h"
#include "picture/PictureMotionCache.h"
#include "picture/PictureOutline.h"
#include "picture/PictureScrollArea.h"

#include <algorithm>

namespace Cobaltine::Tintwork {

float PictureArea::Fit(float containerWidth, float containerHeight, float imageWidth, float imageHeight) {
    return std::min({containerWidth / imageWidth, containerHeight / imageHeight, 1.0f});
}

float PictureArea::MaxZoomFor(float scale, float fit) {
    return scale + (fit < 1 ? 1 / fit : -fit);
}

int PictureArea::PixelAlong(float fraction, int pixels) {
    if (!(fraction >= 0 && fraction < 1) || pixels <= 0)
        return -1;
    // fraction < 1 may still round up to pixels when multiplied.
    return std::min(int(fraction * float(pixels)), pixels - 1);
}

void PictureArea::Initialize() {
    if (initialized || !pictureScrollArea || !pictureScrollArea->Content())
        return;
    initialized = true;
    canvasCamera = Engine::UIObject::RectOf(Object()).CanvasCamera();
    CreatePictureObjects();
    pictureScrollArea->OnClick.Add([this](Vec2 p) { OnPictureAreaClicked(p); });
    pictureScrollArea->OnZoom.Add([this](Vec2 s) { OnPictureAreaZoomed(s); });
    FollowSettings();
}

void PictureArea::CreatePictureObjects() {
    Engine::GameObject& container =
        Engine::UIObject::Create("picture_container", pictureScrollArea->Content()->Object());
    pictureContainer = &Engine::UIObject::RectOf(container);
    if (borderSize > 0) {
        // A plain rectangle behind the picture; only its outline shows around the black background.
        auto& rect = container.AddComponent<Engine::Graphic>();
        rect.SetRaycastTarget(false);
        auto& outline = container.AddComponent<Engine::Outline>();
        outline.SetEffectDistance({borderSize, borderSize});
        outline.SetEffectColor(borderColor);
    }
    pictureCreator = &CreateContainerObj("picture_creator", container).AddComponent<PictureCreator>();
    Engine::GameObject& cache = CreateContainerObj("picture_cache", container);
    auto& cacheImage = cache.AddComponent<Engine::RawImage>();
    cacheImage.SetRaycastTarget(false);
    cache.SetActive(false);
    motionCache = &Object().AddConfigured<PictureMotionCache>([&](PictureMotionCache& m) {
        m.scrollArea = pictureScrollArea;
        m.creator = pictureCreator;
        m.cacheImage = &cacheImage;
    });
    outline = &CreateContainerObj("picture_outline", container).AddComponent<PictureOutline>();
    outline->SetColor(PictureOutline::InkColor());
    outline->SetRaycastTarget(false);
    outline->SetEnabled(false);
    motionCache->overlays.push_back(outline); // cached with the picture: a gesture draws no stroke
    Engine::GameObject& numbers = CreateContainerObj("color_numbers_text", container);
    colorNumbersText = &numbers.AddComponent<ColorNumbersText>();
    colorNumbersText->SetText("0123456789");
    colorNumbersText->SetFont(numberTextFont);
    colorNumbersText->SetFontSize(ColorNumbersText::LayoutFontSize);
    colorNumbersText->SetColor(numberTextColor);
    colorNumbersText->SetRaycastTarget(false);
    Engine::UIObject::RectOf(numbers).SetPivot({0, 0});
    colorNumbersText->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    colorNumbersText->SetVerticalOverflow(Engine::VerticalWrapMode::Overflow);
    colorNumbersText->SetMaxNumberSize(maxNumberSize);
    colorNumbersText->SetMinNumberSize(minNumberSize);
    colorNumbersText->SetLetterSpacing(digitSpacing);
    colorNumbersText->SetPadding(numberPadding);
    colorNumbersText->SetEnabled(false);
    container.SetActive(false);
}

Engine::GameObject& PictureArea::CreateContainerObj(const char* containerName, Engine::GameObject& parent) {
    Engine::GameObject& object = Engine::UIObject::Create(containerName, parent);
    Engine::RectTransform& rect = Engine::UIObject::RectOf(object);
    rect.SetAnchoredPosition({0, 0});
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    return object;
}

void PictureArea::ResetPictureContainer() {
    Engine::RectTransform* content = pictureScrollArea->Content();
    pictureContainer->SetAnchoredPosition({0, 0});
    pictureContainer->SetLocalScale({1, 1, 1});
    pictureContainer->SetSizeDelta({content->Width() - 2 * edgePadding, content->Height() - 2 * edgePadding});
}

void PictureArea::Setup(int selectedColorIndex) {
    if (!initialized)
        return;
    Clear();
    GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    LevelData* level = game ? game->ActiveLevelData() : nullptr;
    if (!level || !level->LevelFileData())
        return; // stays hidden; a level whose file is not attached cannot be shown
    const LevelFileData& file = *level->LevelFileData();
    imageWidth = file.imageWidth;
    imageHeight = file.imageHeight;
    shown = true;
    pictureScrollArea->SetEnabled(true);
    pictureScrollArea->Content()->SetLocalScale({1, 1, 1});
    Fit();
    colorNumbersText->SetLevelData(level);
    UpdateColorNumbersText();
    colorNumbersText->SetEnabled(true);
    pictureCreator->Setup(level, regionBackground);
    pictureCreator->SetSelectedColor(selectedColorIndex);
    if (highContrast)
        outline->Setup(level);
    pictureContainer->Object().SetActive(true);
}

void PictureArea::Fit() {
    ResetPictureContainer();
    const float fit =
        Fit(pictureContainer->Width(), pictureContainer->Height(), float(imageWidth), float(imageHeight));
    pictureContainer->SetSizeDelta({float(imageWidth), float(imageHeight)});
    pictureContainer->SetLocalScale({fit, fit, 1});
    pictureScrollArea->SetMaxZoom(MaxZoomFor(maxScale, fit));
    fittedContentSize = pictureScrollArea->Content()->Size();
}

void PictureArea::OnUpdate() {
    if (!initialized || !shown || pictureScrollArea->Content()->Size() == fittedContentSize)
        return;
    // The content changed size: fit again. The content's own zoom and pan are kept where the new
    // limits allow, so a player zoomed in stays zoomed in.
    Fit();
    pictureScrollArea->KeepZoomInLimits();
    UpdateColorNumbersText();
}

void PictureArea::Clear() {
    if (!initialized)
        return;
    shown = false;
    pictureCreator->Clear();
    outline->Clear();
    colorNumbersText->SetLevelData(nullptr);
    colorNumbersText->SetEnabled(false);
    pictureScrollArea->SetDisableTouch(false);
    pictureScrollArea->ResetObj();
    pictureContainer->Object().SetActive(false);
}

void PictureArea::SetSelectedRegion(int colorIndex) {
    if (initialized)
        pictureCreator->SetSelectedColor(colorIndex);
}

void PictureArea::UpdateColorNumbersText() {
    const float minZoom = pictureScrollArea->MinZoom();
    const float range = pictureScrollArea->MaxZoom() - minZoom;
    const float z = pictureScrollArea->Content()->LocalScale().x;
    const float a = numberStartAppearing, b = numberEndAppearing;
    const float numerator = z - minZoom - range * (1 - a);
    const float denominator = range - range * (1 - a) - range * b;
    // Equal appearing fractions, or a picture that cannot be zoomed, leave no ramp: the threshold
    // steps from the largest numbers to all of them where the ramp would start.
    float t = denominator != 0 ? numerator / denominator : (numerator >= 0 ? 1.0f : 0.0f);
    t = std::clamp(t, 0.0f, 1.0f);
    colorNumbersText->SetMinSizeToShow(maxNumberSize + (minNumberSize - maxNumberSize) * t);
    colorNumbersText->SetVerticesDirty();
}

void PictureArea::OnPictureAreaClicked(Vec2 screenPosition) {
    // The tap's place between the picture's drawn edges, as fractions of its size. Inverting the
    // whole transform would put a tap exactly on an edge a rounding error to either side of it;
    // measured against the edges' own screen positions, a tap on an edge is exactly 0 or 1.
    const float w = pictureContainer->Width(), h = pictureContainer->Height();
    const Vec2 low = pictureContainer->LocalToScreen({-w / 2, -h / 2}, canvasCamera);
    const Vec2 high = pictureContainer->LocalToScreen({w / 2, h / 2}, canvasCamera);
    if (!(high.x > low.x) || !(high.y > low.y))
        return; // collapsed or mirrored: nothing can be tapped
    const int x = PixelAlong((screenPosition.x - low.x) / (high.x - low.x), int(w));
    const int y = PixelAlong((screenPosition.y - low.y) / (high.y - low.y), int(h));
    if (x >= 0 && y >= 0)
        OnPixelClicked(x, y);
}

Vec2 PictureArea::PixelToScreen(int x, int y) const {
    if (!pictureContainer)
        return {};
    const float w = pictureContainer->Width(), h = pictureContainer->Height();
    return pictureContainer->LocalToScreen({float(x) + 0.5f - w / 2, float(y) + 0.5f - h / 2}, canvasCamera);
}

void PictureArea::ZoomInOnRegion(const Region& region) {
    if (!initialized)
        return;
    const float target = pictureScrollArea->MaxZoom();
    const float W = pictureContainer->Width(), H = pictureContainer->Height();
    const float c = pictureContainer->LocalScale().x;
    const float x = -(float(region.numberX) - W / 2) * c * target;
    const float y = -(float(region.numberY) - H / 2) * c * target;
    pictureScrollArea->ZoomTo(x, y, target);
}

void PictureArea::NotifyRegionColored() {
    if (!initialized)
        return;
    colorNumbersText->SetVerticesDirty();
    pictureCreator->SetAllDirty();
}

void PictureArea::NotifyRegionColored(int regionIndex) {
    if (!initialized)
        return;
    colorNumbersText->SetVerticesDirty();
    pictureCreator->NotifyRegionColored(regionIndex);
}

void PictureArea::NotifyLevelCompleted() {
    if (!initialized)
        return;
    pictureScrollArea->ZoomTo(0, 0, pictureScrollArea->MinZoom());
    pictureScrollArea->SetDisableTouch(true);
}

void PictureArea::OnPictureAreaZoomed(Vec2 /*scale*/) {
    UpdateColorNumbersText();
}

float PictureArea::NumberScaleFor(int numberSizeSetting) {
    switch (NumberSize(numberSizeSetting)) {
    case NumberSize::Small:
        return 0.8f;
    case NumberSize::Large:
        return 1.3f;
    case NumberSize::Normal:
        break;
    }
    return 1;
}

void PictureArea::SetNumberScale(float scale) {
    if (!(scale > 0) || scale == numberScale)
        return;
    numberScale = scale;
    if (!initialized)
        return;
    colorNumbersText->SetSizeScale(scale);
    colorNumbersText->SetVerticesDirty();
}

void PictureArea::SetHighContrast(bool on) {
    if (on == highContrast)
        return;
    highContrast = on;
    if (!initialized)
        return;
    colorNumbersText->SetColor(on ? highContrastNumberColor : numberTextColor);
    GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    LevelData* level = game ? game->ActiveLevelData() : nullptr;
    // Built only while on: the plain picture spends nothing on it.
    if (on && shown && level && level->LevelFileData())
        outline->Setup(level);
    else
        outline->Clear();
}

void PictureArea::FollowSettings() {
    SetNumberScale(NumberScaleFor(GameSettings::Value(Setting::NumberSize)));
    SetHighContrast(GameSettings::IsOn(Setting::HighContrast));
    // Values set before Initialize reach the objects only now.
    colorNumbersText->SetSizeScale(numberScale);
    colorNumbersText->SetColor(highContrast ? highContrastNumberColor : numberTextColor);
    if (!GameSettings::Exists() || settingsListener)
        return;
    settingsListener = GameSettings::Instance()->OnChanged().Add([this](Setting setting, int value) {
        if (setting == Setting::NumberSize)
            SetNumberScale(NumberScaleFor(value));
        else if (setting == Setting::HighContrast)
            SetHighContrast(value != 0);
    });
}

void PictureArea::OnDestroy() {
    if (settingsListener && GameSettings::Exists())
        GameSettings::Instance()->OnChanged().Remove(settingsListener);
    settingsListener = 0;
}

} // namespace Cobaltine::Tintwork
