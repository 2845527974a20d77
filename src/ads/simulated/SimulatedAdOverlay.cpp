/*
 * Draws the simulated ads and tells the network how each full-screen ad ended. Build creates the
 * widgets once, hidden; ShowBanner and PresentFullScreen then only fill them in and switch them
 * on. Each frame OnUpdate first moves the network's clock to scene time, then refits the card to
 * the screen and recomputes the countdown from the time the ad was shown. Close hides the card and
 * passes the ad's id and the watched result to the network.
 */
#include "ads/simulated/SimulatedAdOverlay.h"

#include "ads/simulated/SimulatedAdNetwork.h"
#include "common/PastelPalette.h"
#include "common/Types.h"
#include "engine/GameObject.h"
#include "engine/gfx/Text.h"
#include "engine/gfx/UIImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Display.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Cobaltine {
namespace {

using Engine::GameObject;
using Engine::TextAnchor;

using namespace PastelPalette;

// The house picture of the ads: a flower on a 7 x 7 mosaic, by palette index (0 background).
constexpr int Side = 7;
// Stored row by row, so cell i is at row i / 7, column i % 7. The values index Palette unchecked
// and must stay below its six entries.
constexpr int Flower[Side * Side] = {
    0, 0, 1, 1, 1, 0, 0, //
    0, 1, 2, 2, 2, 1, 0, //
    1, 2, 3, 3, 3, 2, 1, //
    1, 2, 3, 4, 3, 2, 1, //
    1, 2, 3, 3, 3, 2, 1, //
    0, 1, 2, 5, 2, 1, 0, //
    0, 0, 5, 5, 5, 0, 0, //
};
const RgbaColor Palette[] = {Sky, Coral, Sun, Lavender, Ink, Mint};

// The size is added to the span between the anchors: with equal anchors it is the size itself,
// with stretched ones a negative value is an inset.
GameObject& Rect(GameObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos,
                 Vec2 size) {
    GameObject& o = Engine::UIObject::Create(name, parent);
    auto& rt = Engine::UIObject::RectOf(o);
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot(pivot);
    rt.SetAnchoredPosition(pos);
    rt.SetSizeDelta(size);
    return o;
}

Engine::UIImage& Fill(GameObject& o, RgbaColor color, float radius = 0) {
    auto& img = o.AddComponent<Engine::UIImage>();
    img.SetColor(color);
    img.SetCornerRadius(radius);
    return img;
}

// Labels ignore presses so that they reach what lies behind, as with the X on the close button.
Engine::Text& Label(GameObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size,
                    const std::string& s, float fontSize, RgbaColor color, TextAnchor align) {
    auto& t = Rect(parent, name, anchorMin, anchorMax, {0.5f, 0.5f}, pos, size).AddComponent<Engine::Text>();
    t.SetText(s);
    t.SetFontSize(fontSize);
    t.SetColor(color);
    t.SetAlignment(align);
    t.SetRaycastTarget(false);
    return t;
}

// The small "Ad" badge every house ad carries.
void AdBadge(GameObject& parent, Vec2 anchor, Vec2 pos, float height) {
    GameObject& badge = Rect(parent, "ad_badge", anchor, anchor, anchor, pos, {height * 1.6f, height});
    Fill(badge, Sun, height * 0.3f).SetRaycastTarget(false);
    Label(badge, "ad", {0, 0}, {1, 1}, {0, 0}, {0, 0}, "Ad", height * 0.62f, Ink, TextAnchor::MiddleCenter);
}

// The result serves as both anchor and pivot, which puts the strip's own edge or corner flush with
// the screen's.
Vec2 BannerAnchor(SdkAdPosition p) {
    switch (p) {
    case SdkAdPosition::Top:
        return {0.5f, 1};
    case SdkAdPosition::TopLeft:
        return {0, 1};
    case SdkAdPosition::TopRight:
        return {1, 1};
    case SdkAdPosition::Bottom:
        return {0.5f, 0};
    case SdkAdPosition::BottomLeft:
        return {0, 0};
    case SdkAdPosition::BottomRight:
        return {1, 0};
    }
    return {0.5f, 0};
}

float BannerWidthDp(SdkAdSize size) {
    switch (size) {
    case SdkAdSize::Banner:
        return 320;
    case SdkAdSize::MediumRectangle:
        return 300;
    case SdkAdSize::IABBanner:
        return 468;
    case SdkAdSize::Leaderboard:
        return 728;
    case SdkAdSize::SmartBanner:
        return 0; // the screen's width
    }
    return 320;
}

// These heights must agree with SimulatedAdNetwork::BannerHeightPixels for the fixed sizes, or
// ShowBanner derives a wrong width. The smart banner never gets here, since its zero width takes
// the stretched path.
float HeightDp(SdkAdSize size) {
    switch (size) {
    case SdkAdSize::MediumRectangle:
        return 250;
    case SdkAdSize::IABBanner:
        return 60;
    case SdkAdSize::Leaderboard:
        return 90;
    default:
        return 50;
    }
}

} // namespace

SimulatedAdOverlay& SimulatedAdOverlay::Create(Engine::Scene& scene, SimulatedAdNetwork& network) {
    GameObject& root = scene.CreateObject("SimulatedAds");
    root.DontDestroyOnLoad();
    // The network is set while the component is being configured because OnCreate needs it to
    // attach the display.
    auto& overlay =
        root.AddConfigured<SimulatedAdOverlay>([&](SimulatedAdOverlay& o) { o.network = &network; });
    return overlay;
}

// The widgets are built before attaching, as the display calls use their pointers without null
// checks.
void SimulatedAdOverlay::OnCreate() {
    Build();
    if (network)
        network->SetDisplay(this);
}

void SimulatedAdOverlay::OnDestroy() {
    // Detaches only if this overlay is still the display, so one attached later in its place is
    // left alone.
    if (network && network->Display() == this)
        network->SetDisplay(nullptr);
    // The canvases are roots of their own (only root canvases draw); they go with the overlay.
    for (GameObject* c : canvases)
        c->Destroy();
    canvases.clear();
}

void SimulatedAdOverlay::Build() {
    Engine::Scene& scene = GetScene();
    // The banner in screen pixels, as a real SDK draws it.
    Engine::Canvas& bannerCanvas = Engine::UIObject::CreateCanvas(scene, "ads_banner_canvas");
    // One canvas unit is one pixel here, so the height the network passes can be used unchanged.
    bannerCanvas.SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize);
    bannerCanvas.SetSortingOrder(SortingOrder);
    bannerCanvas.Object().DontDestroyOnLoad();
    canvases.push_back(&bannerCanvas.Object());
    bannerRoot = &Rect(bannerCanvas.Object(), "banner", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {320, 50});
    bannerRect = bannerRoot->GetComponent<Engine::RectTransform>();
    Fill(*bannerRoot, Ink);
    // Three swatches at a 22 pixel pitch fill the 66 wide box, which ends 8 pixels from the right
    // edge.
    GameObject& swatches = Rect(*bannerRoot, "swatches", {1, 0}, {1, 1}, {1, 0.5f}, {-8, 0}, {66, -16});
    for (int i = 0; i < 3; ++i)
        Fill(Rect(swatches, "swatch", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {float(i) * 22.0f, 0}, {18, 18}),
             Palette[1 + i], 9)
            .SetRaycastTarget(false);
    AdBadge(*bannerRoot, {0, 0.5f}, {8, 0}, 20);
    // Being 140 narrower and shifted by -4 leaves margins of 66 on the left, past the badge that
    // ends at 40, and 74 on the right, exactly the swatches' 66 + 8.
    Label(*bannerRoot, "text", {0, 0}, {1, 1}, {-4, 0}, {-140, 0}, "Tintwork: a new picture to colour today",
          15, Cream, TextAnchor::MiddleCenter);
    bannerRoot->SetActive(false);

    // Full-screen ads in units of a 540 x 960 design, scaled to fit the screen whole.
    Engine::Canvas& canvas = Engine::UIObject::CreateCanvas(scene, "ads_fullscreen_canvas");
    canvas.SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize);
    // One above the banner's order, so a full-screen ad covers the banner too.
    canvas.SetSortingOrder(SortingOrder + 1);
    // Set before FitFullScreen, which does nothing while this pointer is null.
    fullScreenCanvas = &canvas;
    FitFullScreen();
    canvas.Object().DontDestroyOnLoad();
    canvases.push_back(&canvas.Object());
    fullScreen = &Rect(canvas.Object(), "fullscreen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Fill(*fullScreen, RgbaColor(0.12f, 0.12f, 0.18f, 0.92f)); // catches every press below the ad

    GameObject& card =
        Rect(*fullScreen, "card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {460, 700});
    Fill(card, Cream, 28).SetRaycastTarget(false);
    AdBadge(card, {0, 1}, {18, -18}, 30);
    title = &Label(card, "title", {0.5f, 1}, {0.5f, 1}, {0, -96}, {420, 50}, "", 32, Ink,
                   TextAnchor::MiddleCenter);
    subtitle = &Label(card, "subtitle", {0.5f, 1}, {0.5f, 1}, {0, -140}, {420, 36}, "", 18, Ink,
                      TextAnchor::MiddleCenter);

    // 7 cells of 46 and 6 gaps of 4 make a picture 346 units wide.
    const float cell = 46, gap = 4, picture = Side * cell + (Side - 1) * gap;
    GameObject& mosaic =
        Rect(card, "picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {picture, picture});
    for (int i = 0; i < Side * Side; ++i) {
        // Offsets run from the top left, with y going down as negative: cell 10 is row 1, column
        // 3, at (150, -50).
        const int row = i / Side, col = i % Side;
        GameObject& c = Rect(mosaic, "cell", {0, 1}, {0, 1}, {0, 1},
                             {float(col) * (cell + gap), -float(row) * (cell + gap)}, {cell, cell});
        auto& img = Fill(c, Blank, 8);
        img.SetRaycastTarget(false);
        // Kept in the same order as Flower, since the colouring loops index both with one counter.
        cells.push_back(&img);
        Label(c, "n", {0, 0}, {1, 1}, {0, 0}, {0, 0}, std::to_string(Flower[i] + 1), 16,
              RgbaColor(0.24f, 0.25f, 0.36f, 0.6f), TextAnchor::MiddleCenter);
    }

    progressBar = &Rect(card, "progress", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 120}, {360, 14});
    Fill(*progressBar, Blank, 7).SetRaycastTarget(false);
    // Anchored to the bar's left edge with no width; UpdateCountdown widens it up to 360, which
    // must match the bar's width above.
    GameObject& fill = Rect(*progressBar, "fill", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    Fill(fill, Mint, 7).SetRaycastTarget(false);
    progressFill = fill.GetComponent<Engine::RectTransform>();
    countdown = &Label(card, "countdown", {0.5f, 0}, {0.5f, 0}, {0, 70}, {420, 40}, "", 20, Ink,
                       TextAnchor::MiddleCenter);

    closeButton = &Rect(card, "close", {1, 1}, {1, 1}, {1, 1}, {-14, -14}, {52, 52});
    Fill(*closeButton, Ink, 26);
    Label(*closeButton, "x", {0, 0}, {1, 1}, {0, 2}, {0, 0}, "X", 24, Cream, TextAnchor::MiddleCenter);
    closeButton->AddComponent<Engine::Button>().OnClick().Add([this] { Close(); });
    fullScreen->SetActive(false);
}

// There is a single strip, so a newly shown ad takes it over and its id replaces the previous one.
void SimulatedAdOverlay::ShowBanner(uint64_t adId, SdkAdSize size, SdkAdPosition position,
                                    float heightPixels) {
    bannerId = adId;
    const Vec2 anchor = BannerAnchor(position);
    bannerRect->SetAnchors(anchor, anchor);
    bannerRect->SetPivot(anchor);
    bannerRect->SetAnchoredPosition({0, 0});
    const float widthDp = BannerWidthDp(size);
    if (widthDp == 0) {
        // Stretches across the whole width, keeping only the top or bottom part of the anchor.
        bannerRect->SetAnchors({0, anchor.y}, {1, anchor.y});
        bannerRect->SetSizeDelta({0, heightPixels});
    } else {
        // The strip keeps its size's proportions, at the pixels per dp its height implies.
        const float pixelsPerDp = heightPixels / HeightDp(size);
        // A 320 x 50 banner reported as 100 pixels high has 2 pixels per dp and becomes 640 x 100.
        bannerRect->SetSizeDelta({widthDp * pixelsPerDp, heightPixels});
    }
    bannerRoot->SetActive(true);
}

// A late hide from a banner that has since been replaced must not remove the current one.
void SimulatedAdOverlay::HideBanner(uint64_t adId) {
    if (adId == bannerId)
        bannerRoot->SetActive(false);
}

void SimulatedAdOverlay::PresentFullScreen(uint64_t adId, FullScreenKind k) {
    fullScreenId = adId;
    kind = k;
    shownAt = GetScene().Time();
    rewardEarned = false;
    const bool rewarded = kind == FullScreenKind::Rewarded;
    title->SetText(rewarded ? "Watch it colour itself" : "A new picture is waiting");
    subtitle->SetText(rewarded ? "Watch to the end for your reward"
                               : "Tintwork: colour by number, one tap at a time");
    progressBar->SetActive(rewarded);
    // An interstitial gets the finished picture here, because UpdateCountdown recolours cells only
    // for a rewarded ad.
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i]->SetColor(rewarded ? Blank : Palette[Flower[i]]);
    // Needs the kind and start time set above, and runs before the card appears so that no state
    // of the previous ad shows.
    UpdateCountdown();
    fullScreen->SetActive(true);
}

bool SimulatedAdOverlay::BannerVisible() const {
    return bannerRoot && bannerRoot->ActiveSelf();
}

bool SimulatedAdOverlay::FullScreenVisible() const {
    return fullScreen && fullScreen->ActiveSelf();
}

bool SimulatedAdOverlay::CloseButtonVisible() const {
    // The button can stay active under a hidden card, so its own flag is not enough.
    return FullScreenVisible() && closeButton->ActiveSelf();
}

void SimulatedAdOverlay::Close() {
    if (!CloseButtonVisible())
        return;
    // Hidden before the report, so a repeated Close returns early and an ad presented during the
    // report is not hidden by this one.
    fullScreen->SetActive(false);
    const bool watched = kind == FullScreenKind::Rewarded && rewardEarned;
    if (network)
        network->ReportFullScreenClosed(fullScreenId, watched);
}

void SimulatedAdOverlay::OnUpdate() {
    if (network)
        network->AdvanceTo(GetScene().Time());
    FitFullScreen();
    if (FullScreenVisible())
        UpdateCountdown();
}

float SimulatedAdOverlay::FullScreenScale() {
    // The smaller ratio wins: 1080 x 1920 gives 2, while 1920 x 1080 gives 1.125, limited by
    // height.
    return std::min(float(Engine::Display::Width()) / DesignWidth,
                    float(Engine::Display::Height()) / DesignHeight);
}

void SimulatedAdOverlay::FitFullScreen() {
    // The card is designed for 540 x 960 and always fits whole: portrait or landscape, any size.
    const float scale = FullScreenScale();
    if (fullScreenCanvas && fullScreenCanvas->ScaleFactorSetting() != scale)
        fullScreenCanvas->SetScaleFactorSetting(scale);
}

void SimulatedAdOverlay::UpdateCountdown() {
    const SimulatedAdConfig& config = network ? network->Config() : SimulatedAdConfig{};
    const double elapsed = GetScene().Time() - shownAt;
    if (kind == FullScreenKind::Interstitial) {
        // With a delay of 3 seconds and 0.5 elapsed, 2.5 remain and the text says 3; at 0 the
        // button replaces the text.
        const double left = config.interstitialCloseDelaySeconds - elapsed;
        closeButton->SetActive(left <= 0);
        countdown->SetText(left > 0 ? "You can close this in " + std::to_string(int(std::ceil(left))) : "");
        return;
    }
    // The lower limit keeps a play time of zero from dividing by zero.
    const double play = std::max(0.001, config.rewardedPlaySeconds);
    const double progress = std::clamp(elapsed / play, 0.0, 1.0);
    // Cells colour in reading order as the ad plays.
    const size_t coloured = size_t(std::floor(progress * double(cells.size())));
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i]->SetColor(i < coloured ? Palette[Flower[i]] : Blank);
    progressFill->SetSizeDelta({float(progress) * 360.0f, 0});
    rewardEarned = progress >= 1.0;
    // Closing early is allowed, but Close then reports the ad as not watched to the end.
    closeButton->SetActive(true);
    const double left = play - elapsed;
    countdown->SetText(rewardEarned ? "Reward earned: close to collect"
                                    : "Reward in " + std::to_string(int(std::ceil(left))) + " s");
}

} // namespace Cobaltine
