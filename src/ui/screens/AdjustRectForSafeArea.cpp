#include "ui/screens/AdjustRectForSafeArea.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Display.h"
#include "engine/ui/RectTransform.h"

namespace Cobaltine {

void AdjustRectForSafeArea::OnFirstFrame() {
    AdjustScreen();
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
        topInset = screenHeight - (safe.y + safe.height);
        bottomInset = safe.y;
    } else if (!adjustForBannerAd) {
        return;
    }
    AddBannerInsets(topInset, bottomInset);
    const float scale = canvas ? canvas->ScaleFactor() : 1;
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
