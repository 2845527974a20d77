/*
 * Puts the active level's picture into a zoomable scroll area and turns taps and drags on it into
 * picture pixels. Initialize builds the objects once and subscribes to the scroll area and the
 * settings; Setup then shows a level and Clear hides it. The container keeps the picture's pixel
 * size and is only scaled to fit, so its children and the pixel conversions share one unit. Clicks
 * end in OnPixelClicked, drags in OnPixelSwept between OnSweepStarted and OnSweepEnded. Before
 * Initialize the public calls do nothing or just store their value.
 */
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
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Cobaltine::Tintwork {

// The cap of 1 keeps small pictures at their own size. A 2000 x 1000 picture in a 960 x 760
// container gives min(0.48, 0.76, 1) = 0.48. The image sides must not be zero.
float PictureArea::Fit(float containerWidth, float containerHeight, float imageWidth, float imageHeight) {
    return std::min({containerWidth / imageWidth, containerHeight / imageHeight, 1.0f});
}

// A picture that was shrunk gets extra zoom to make up for it: with scale 3, a fit of 0.5 allows 3
// + 2 = 5, while an unshrunk one (fit 1) allows 3 - 1 = 2.
float PictureArea::MaxZoomFor(float scale, float fit) {
    return scale + (fit < 1 ? 1 / fit : -fit);
}

// Fractions run from 0 up to but not including 1, and anything else gives -1; the negated test
// turns NaN away too. Half of 101 pixels is pixel 50.
int PictureArea::PixelAlong(float fraction, int pixels) {
    if (!(fraction >= 0 && fraction < 1) || pixels <= 0)
        return -1;
    // fraction < 1 may still round up to pixels when multiplied.
    return std::min(int(fraction * float(pixels)), pixels - 1);
}

void PictureArea::Initialize() {
    // Without a scroll area and its content the flag stays down, so a later call can still do the
    // work.
    if (initialized || !pictureScrollArea || !pictureScrollArea->Content())
        return;
    initialized = true;
    canvasCamera = Engine::UIObject::RectOf(Object()).CanvasCamera();
    CreatePictureObjects();
    pictureScrollArea->OnClick.Add([this](Vec2 p) { OnPictureAreaClicked(p); });
    pictureScrollArea->OnZoom.Add([this](Vec2 s) { OnPictureAreaZoomed(s); });
    // Must follow CreatePictureObjects, because it writes to the numbers and the outline.
    FollowSettings();
    pictureScrollArea->OnDragStart.Add([this](Vec2 p) { OnSweepStart(p); });
    pictureScrollArea->OnDragged.Add([this](Vec2 p) { OnSweepMoved(p); });
    pictureScrollArea->OnDragEnd.Add([this] { EndSweep(); });
}

// Creation order is stacking order in the container: the picture, its cached image, the contrast
// outline, then the numbers. Code that inserts a layer relies on the numbers' place in it.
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
    // These are not shown as they stand: the ten digits supply the glyph quads from which each
    // region's number is put together. NumberShake copies this text for the same purpose.
    colorNumbersText->SetText("0123456789");
    colorNumbersText->SetFont(numberTextFont);
    colorNumbersText->SetFontSize(ColorNumbersText::LayoutFontSize);
    colorNumbersText->SetColor(numberTextColor);
    colorNumbersText->SetRaycastTarget(false);
    // With the pivot in the lower left corner, local positions are picture pixels counted from
    // that corner. The container itself is measured from its centre.
    Engine::UIObject::RectOf(numbers).SetPivot({0, 0});
    colorNumbersText->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    colorNumbersText->SetVerticalOverflow(Engine::VerticalWrapMode::Overflow);
    colorNumbersText->SetMaxNumberSize(maxNumberSize);
    colorNumbersText->SetMinNumberSize(minNumberSize);
    colorNumbersText->SetLetterSpacing(digitSpacing);
    colorNumbersText->SetPadding(numberPadding);
    colorNumbersText->SetEnabled(false);
    // Hidden until Setup has a level to show.
    container.SetActive(false);
}

Engine::GameObject& PictureArea::CreateContainerObj(const char* containerName, Engine::GameObject& parent) {
    Engine::GameObject& object = Engine::UIObject::Create(containerName, parent);
    Engine::RectTransform& rect = Engine::UIObject::RectOf(object);
    rect.SetAnchoredPosition({0, 0});
    // Stretched to the parent with no margins, so the child takes on the picture's size whenever
    // Fit sets it on the container.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    return object;
}

// Sizes the container to the room available, at scale 1, for Fit to measure. Content of 1000 x 800
// with a padding of 20 leaves 960 x 760.
void PictureArea::ResetPictureContainer() {
    Engine::RectTransform* content = pictureScrollArea->Content();
    pictureContainer->SetAnchoredPosition({0, 0});
    pictureContainer->SetLocalScale({1, 1, 1});
    pictureContainer->SetSizeDelta({content->Width() - 2 * edgePadding, content->Height() - 2 * edgePadding});
}

void PictureArea::Setup(int selectedColorIndex) {
    if (!initialized)
        return;
    // Done before the level is looked up, so the old picture is gone even when there is no new one
    // to show.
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
    // Drops the zoom of the previous level; UpdateColorNumbersText reads this scale below, after
    // Fit has set the zoom limit it also needs.
    pictureScrollArea->Content()->SetLocalScale({1, 1, 1});
    Fit();
    colorNumbersText->SetLevelData(level);
    UpdateColorNumbersText();
    colorNumbersText->SetEnabled(true);
    pictureCreator->Setup(level, regionBackground);
    pictureCreator->SetSelectedColor(selectedColorIndex);
    if (highContrast)
        outline->Setup(level);
    // Activated last, when the numbers, picture and outline all hold the new level.
    pictureContainer->Object().SetActive(true);
}

void PictureArea::Fit() {
    ResetPictureContainer();
    // Has to be measured before the next line replaces the available room with the picture's own
    // size.
    const float fit =
        Fit(pictureContainer->Width(), pictureContainer->Height(), float(imageWidth), float(imageHeight));
    pictureContainer->SetSizeDelta({float(imageWidth), float(imageHeight)});
    // The scale does the shrinking and the size stays in pixels: at fit 0.48 a 2000 x 1000 picture
    // covers 960 x 480 of the content, yet its children still work in 2000 x 1000.
    pictureContainer->SetLocalScale({fit, fit, 1});
    pictureScrollArea->SetMaxZoom(MaxZoomFor(maxScale, fit));
    // Remembered so that OnUpdate fits again only after the content has changed size.
    fittedContentSize = pictureScrollArea->Content()->Size();
}

void PictureArea::OnUpdate() {
    if (!initialized || !shown || pictureScrollArea->Content()->Size() == fittedContentSize)
        return;
    // The content changed size: fit again. The content's own zoom and pan are kept where the new
    // limits allow, so a player zoomed in stays zoomed in.
    Fit();
    // Comes after Fit, which sets the maximum the zoom is held to, and before the numbers, whose
    // threshold depends on the resulting zoom.
    pictureScrollArea->KeepZoomInLimits();
    UpdateColorNumbersText();
}

void PictureArea::Clear() {
    if (!initialized)
        return;
    // Comes first, so that OnSweepEnded runs while the picture still has its level.
    EndSweep();
    shown = false;
    pictureCreator->Clear();
    outline->Clear();
    colorNumbersText->SetLevelData(nullptr);
    colorNumbersText->SetEnabled(false);
    // Lifts the lock that NotifyLevelCompleted puts on a finished picture.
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
    // Outside the ramp the threshold rests at one of the two number sizes.
    t = std::clamp(t, 0.0f, 1.0f);
    colorNumbersText->SetMinSizeToShow(maxNumberSize + (minNumberSize - maxNumberSize) * t);
    colorNumbersText->SetVerticesDirty();
}

// The container's local origin is its centre, so its lower left and upper right corners lie half a
// size away from it.
bool PictureArea::PictureScreenEdges(Vec2& low, Vec2& high) const {
    if (!pictureContainer)
        return false;
    const float w = pictureContainer->Width(), h = pictureContainer->Height();
    low = pictureContainer->LocalToScreen({-w / 2, -h / 2}, canvasCamera);
    high = pictureContainer->LocalToScreen({w / 2, h / 2}, canvasCamera);
    return high.x > low.x && high.y > low.y; // else collapsed or mirrored: nothing can be tapped
}

void PictureArea::OnPictureAreaClicked(Vec2 screenPosition) {
    // The tap's place between the picture's drawn edges, as fractions of its size. Inverting the
    // whole transform would put a tap exactly on an edge a rounding error to either side of it;
    // measured against the edges' own screen positions, a tap on an edge is exactly 0 or 1.
    Vec2 low, high;
    if (!PictureScreenEdges(low, high))
        return;
    const float w = pictureContainer->Width(), h = pictureContainer->Height();
    // With edges at 100 and 500 and a width of 200, a tap at 300 is fraction 0.5 and hits pixel
    // 100; one at 500 is fraction 1, which PixelAlong rejects.
    const int x = PixelAlong((screenPosition.x - low.x) / (high.x - low.x), int(w));
    const int y = PixelAlong((screenPosition.y - low.y) / (high.y - low.y), int(h));
    if (x >= 0 && y >= 0)
        OnPixelClicked(x, y);
}

Vec2 PictureArea::PixelToScreen(int x, int y) const {
    if (!pictureContainer)
        return {};
    const float w = pictureContainer->Width(), h = pictureContainer->Height();
    // The added half aims at the pixel's centre; at width 200, pixel 0 lies at local x = -99.5.
    return pictureContainer->LocalToScreen({float(x) + 0.5f - w / 2, float(y) + 0.5f - h / 2}, canvasCamera);
}

// Unlike a click, a point beside the picture is kept, with coordinates outside its size: with
// edges at 100 and 500 and a width of 200, x = 50 becomes -25. A sweep needs such points to find
// where it enters or leaves.
bool PictureArea::ScreenToPicture(Vec2 screen, Vec2& picture) const {
    Vec2 low, high;
    if (!shown || !PictureScreenEdges(low, high))
        return false;
    const float w = pictureContainer->Width(), h = pictureContainer->Height();
    picture = {(screen.x - low.x) / (high.x - low.x) * w, (screen.y - low.y) / (high.y - low.y) * h};
    return std::isfinite(picture.x) && std::isfinite(picture.y);
}

// Visits the pixels under a segment in order, each sharing a side with the one before. From (0.5,
// 0.5) to (2.5, 1.5) it visits (0,0), (1,0), (1,1) and (2,1). A segment without length visits its
// one pixel, and one that misses the picture visits none.
void PictureArea::ForEachPixelAlong(Vec2 from, Vec2 to, int width, int height,
                                    const std::function<void(int, int)>& visit) {
    if (width <= 0 || height <= 0 || !std::isfinite(from.x) || !std::isfinite(from.y) ||
        !std::isfinite(to.x) || !std::isfinite(to.y))
        return;
    // Clip the segment to the picture's rect [0, width] x [0, height] (Liang-Barsky): t0..t1 is the
    // part of from + t (to - from), 0 <= t <= 1, that lies inside.
    const Vec2 d = to - from;
    float t0 = 0, t1 = 1;
    // A negative p means the segment is entering at this edge and raises t0; a positive one means
    // it is leaving and lowers t1. Going from x = -10 to 10, the left edge gives p = -20, q = -10
    // and t0 = 0.5. With p = 0 it runs parallel to the edge, inside or outside as a whole.
    auto clip = [&](float p, float q) { // the inside is p * t <= q
        if (p == 0)
            return q >= 0;
        const float t = q / p;
        if (p < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 <= t1;
    };
    if (!clip(-d.x, from.x) || !clip(d.x, float(width) - from.x) || !clip(-d.y, from.y) ||
        !clip(d.y, float(height) - from.y))
        return;
    const Vec2 a = from + d * t0, b = from + d * t1;
    // A clipped end can lie exactly on the far edge, where floor gives n; the clamp brings it back
    // to the last pixel.
    auto cell = [](float v, int n) { return std::clamp(int(std::floor(v)), 0, n - 1); };
    int x = cell(a.x, width), y = cell(a.y, height);
    const int endX = cell(b.x, width), endY = cell(b.y, height);
    // Grid walk: step into whichever neighbouring column or row the segment reaches first. Each
    // step moves one cell towards the end cell, so the walk takes exactly |endX - x| + |endY - y|
    // steps whatever rounding does to the crossing parameters.
    const int stepX = endX > x ? 1 : -1, stepY = endY > y ? 1 : -1;
    const float inf = std::numeric_limits<float>::infinity();
    // How far along d, counted from a, the next column border lies. An axis without movement gets
    // infinity, so it does not win the comparison.
    float nextX = d.x != 0 ? ((stepX > 0 ? float(x + 1) : float(x)) - a.x) / d.x : inf;
    float nextY = d.y != 0 ? ((stepY > 0 ? float(y + 1) : float(y)) - a.y) / d.y : inf;
    const float deltaX = d.x != 0 ? 1 / std::fabs(d.x) : inf, deltaY = d.y != 0 ? 1 / std::fabs(d.y) : inf;
    visit(x, y);
    for (int steps = std::abs(endX - x) + std::abs(endY - y); steps > 0; --steps) {
        // An axis that has reached its end cell is not stepped again, whatever the parameters say;
        // on a tie the row changes first.
        const bool alongX = y == endY || (x != endX && nextX < nextY);
        if (alongX) {
            x += stepX;
            nextX += deltaX;
        } else {
            y += stepY;
            nextY += deltaY;
        }
        visit(x, y);
    }
}

void PictureArea::OnSweepStart(Vec2 screenPosition) {
    // A sweep still open is closed first, so that starts and ends stay paired.
    EndSweep();
    if (!initialized || !shown || pictureScrollArea->DisableTouch())
        return;
    sweeping = true;
    // No pixel has the index -1, so the first one swept always counts as new.
    lastSweptX = lastSweptY = -1;
    sweepLast = screenPosition;
    OnSweepStarted();
    // Start and end are the same point here, which sweeps the pixel under the finger at once.
    OnSweepMoved(screenPosition);
}

void PictureArea::OnSweepMoved(Vec2 screenPosition) {
    if (!sweeping)
        return;
    Vec2 from, to;
    // Both points are converted with the transform as it is now. Joining them covers the pixels a
    // fast finger skips between two events.
    const bool over = ScreenToPicture(sweepLast, from) && ScreenToPicture(screenPosition, to);
    sweepLast = screenPosition;
    if (!over)
        return;
    ForEachPixelAlong(from, to, imageWidth, imageHeight, [this](int x, int y) {
        // Each segment begins on the pixel where the last one ended; the comparison keeps that
        // pixel from being swept twice in a row.
        if (!sweeping || (x == lastSweptX && y == lastSweptY))
            return; // a pixel may end the sweep (the last region of the level)
        lastSweptX = x;
        lastSweptY = y;
        OnPixelSwept(x, y);
    });
}

void PictureArea::EndSweep() {
    if (!sweeping)
        return;
    // Lowered before the call, so an EndSweep made from within OnSweepEnded returns at once.
    sweeping = false;
    OnSweepEnded();
}

void PictureArea::ZoomInOnRegion(const Region& region) {
    ZoomInOnPixel(region.numberX, region.numberY);
}

// Finds the content position that brings the pixel to the middle: its distance from the picture's
// centre, scaled by fit and target zoom, with the sign turned. For px 1500 of 2000 at fit 0.5 and
// zoom 5, x is -500 * 0.5 * 5 = -1250.
void PictureArea::ZoomInOnPixel(int px, int py) {
    if (!initialized)
        return;
    const float target = pictureScrollArea->MaxZoom();
    const float W = pictureContainer->Width(), H = pictureContainer->Height();
    const float c = pictureContainer->LocalScale().x;
    const float x = -(float(px) - W / 2) * c * target;
    const float y = -(float(py) - H / 2) * c * target;
    pictureScrollArea->ZoomTo(x, y, target);
}

void PictureArea::NotifyRegionColored() {
    if (!initialized)
        return;
    // Without an index there is no telling which region changed, so both drawings are marked for a
    // full rebuild; the overload below passes on just the one.
    colorNumbersText->SetVerticesDirty();
    pictureCreator->SetAllDirty();
}

void PictureArea::NotifyRegionColored(int regionIndex) {
    if (!initialized)
        return;
    colorNumbersText->OnRegionColored(regionIndex);
    pictureCreator->NotifyRegionColored(regionIndex);
}

void PictureArea::NotifyLevelCompleted() {
    if (!initialized)
        return;
    if (pictureScrollArea->CurrentState() == PictureScrollArea::State::Drag)
        pictureScrollArea->CancelAllPointers(); // ends the sweep that finished the picture
    // Ends a sweep that is still open after the step above; when none is, it does nothing.
    EndSweep();
    pictureScrollArea->ZoomTo(0, 0, pictureScrollArea->MinZoom());
    // Stays locked until Clear, which Setup also calls for the next level.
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
    // Normal ends up here, and so does a stored value that matches no case.
    return 1;
}

void PictureArea::SetNumberScale(float scale) {
    // The negated comparison turns away NaN as well as zero and negative scales.
    if (!(scale > 0) || scale == numberScale)
        return;
    // Kept even before Initialize; FollowSettings hands it to the numbers later.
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
    // Written directly because the setters return early when a value has not changed, as when
    // SetHighContrast(true) came before Initialize and the setting is on too.
    colorNumbersText->SetColor(highContrast ? highContrastNumberColor : numberTextColor);
    // A listener handle other than 0 means the area is already subscribed.
    if (!GameSettings::Exists() || settingsListener)
        return;
    settingsListener = GameSettings::Instance()->OnChanged().Add([this](Setting setting, int value) {
        if (setting == Setting::NumberSize)
            SetNumberScale(NumberScaleFor(value));
        else if (setting == Setting::HighContrast)
            SetHighContrast(value != 0);
    });
}

// The listener holds a pointer to this area, so it must be removed before the area goes away.
void PictureArea::OnDestroy() {
    if (settingsListener && GameSettings::Exists())
        GameSettings::Instance()->OnChanged().Remove(settingsListener);
    settingsListener = 0;
}

} // namespace Cobaltine::Tintwork
