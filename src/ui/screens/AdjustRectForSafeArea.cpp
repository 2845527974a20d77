/*
 * Turns the safe area and the banner height into the top and bottom offsets of a rect.
 * AdjustScreen works the insets out from scratch and sets absolute offsets, so repeated calls
 * never add up. It runs on the first frame, from the ads manager's callbacks, and from OnUpdate
 * when the display version or the canvas scale differs from the values recorded by the last
 * adjustment.
 */
#include "ui/screens/AdjustRectForSafeArea.h"

#include "ads/MobileAdsManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Display.h"
#include "engine/ui/RectTransform.h"

namespace Cobaltine {

void AdjustRectForSafeArea::OnFirstFrame() {
    AdjustScreen();
    WatchAdManager();
}

// The returned callback holds a weak pointer to the alive member, which expires with the
// component, so a late call does nothing instead of running on a destroyed object.
std::function<void()> AdjustRectForSafeArea::AliveGuarded(std::function<void()> callback) const {
    std::weak_ptr<char> weak = alive;
    return [weak, callback = std::move(callback)] {
        if (weak.lock())
            callback();
    };
}

void AdjustRectForSafeArea::WatchAdManager() {
    MobileAdsManager* ads = MobileAdsManager::HasInstance() ? MobileAdsManager::Instance() : nullptr;
    if (!adjustForBannerAd || !ads)
        return;
    if (!ads->IsInitialized())
        adsInitializedToken = ads->OnInitialized.Add(AliveGuarded([this] { OnAdManagerInitialized(); }));
    ads->OnAdsRemoved.Add(AliveGuarded([this] { AdjustScreen(); }));
}

void AdjustRectForSafeArea::OnAdManagerInitialized() {
    if (MobileAdsManager::HasInstance())
        MobileAdsManager::Instance()->OnInitialized.Remove(adsInitializedToken);
    adsInitializedToken = 0;
    AdjustScreen();
}

void AdjustRectForSafeArea::AddBannerInsets(float& topInset, float& bottomInset) {
    MobileAdsManager* ads = MobileAdsManager::HasInstance() ? MobileAdsManager::Instance() : nullptr;
    if (!adjustForBannerAd || !ads || !ads->AreBannerAdsEnabled())
        return;
    const float h = ads->GetBannerHeightInPixels();
    if (static_cast<int>(ads->GetBannerPosition()) < 3)
        topInset += h;
    else
        bottomInset += h;
}

void AdjustRectForSafeArea::OnUpdate() {
    if (!adjustForSafeArea && !adjustForBannerAd)
        return;
    const Engine::Canvas* canvas = Engine::Canvas::Of(Object());
    const float scale = canvas ? canvas->ScaleFactor() : 1;
    if (adjustedForDisplay != Engine::Display::Version() || adjustedForScale != scale)
        AdjustScreen();
}

void AdjustRectForSafeArea::AdjustScreen() {
    float topInset = 0, bottomInset = 0;
    const Engine::Canvas* canvas = Engine::Canvas::Of(Object());
    if (adjustForSafeArea) {
        // Screen pixels, y up: the safe area's top edge is its maximum y.
        const RectF safe = canvas ? canvas->SafeArea() : Engine::Display::SafeArea();
        const float screenHeight = canvas ? canvas->ScreenSize().y : float(Engine::Display::Height());
        // For a screen 2400 high with a safe area at y 60 and height 2240, the top inset is 2400 -
        // 2300 = 100 and the bottom one 60; at scale 2 the offsets become -50 and 30.
        topInset = screenHeight - (safe.y + safe.height);
        bottomInset = safe.y;
    } else if (!adjustForBannerAd) {
        return;
    }
    AddBannerInsets(topInset, bottomInset);
    const float scale = canvas ? canvas->ScaleFactor() : 1;
    // Recorded before the rect is checked, so a widget without a rect does not repeat the
    // adjustment on each frame.
    adjustedForDisplay = Engine::Display::Version();
    adjustedForScale = scale;
    Engine::RectTransform* rect = RectT();
    if (!rect)
        return;
    const Vec2 offsetMax = rect->OffsetMax(), offsetMin = rect->OffsetMin();
    rect->SetOffsetMax({offsetMax.x, -topInset / scale});
    rect->SetOffsetMin({offsetMin.x, bottomInset / scale});
}

} // namespace Cobaltine
