/*
 * Shrinks a popup's frame by the tighter of its height and width ratios.
 */
#include "ui/popups/PopupFit.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Cobaltine::PopupFit {

float Scale(Vec2 area, Vec2 panel, float verticalMargin, float sideMargin) {
    if (!(panel.x > 0 && panel.y > 0))
        return 1;
    // For a 1920 x 1080 area, an 860 x 1200 panel and margins of 140 and 40, height gives 800 /
    // 1200 = 0.67 and width 2.14, so 0.67 wins.
    const float s = std::min((area.y - 2 * verticalMargin) / panel.y, (area.x - 2 * sideMargin) / panel.x);
    // The floor also covers margins that use up the whole area, where s is zero or negative.
    return std::clamp(s, 0.1f, 1.0f);
}

void Apply(const Engine::RectTransform& area, Engine::RectTransform& frame, Vec2 panel, float verticalMargin,
           float sideMargin) {
    const float s = Scale(area.Size(), panel, verticalMargin, sideMargin);
    if (frame.LocalScale().x != s || frame.LocalScale().y != s)
        frame.SetLocalScale({s, s, 1});
}

} // namespace Cobaltine::PopupFit
