#include "ui/popups/PictureFrame.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Cobaltine::Tintwork::PictureFrame {

void Fit(float size, float w, float h, bool enlarge, Vec2& frame, float& scale) {
    float fx = 1, fy = 1;
    if (w > h)
        fy = h / w;
    else if (w < h)
        fx = w / h;
    frame = {size * fx, size * fy};
    scale = std::min(frame.x / w, frame.y / h);
    if (!enlarge)
        scale = std::min(scale, 1.0f);
}

void Place(Engine::RectTransform& frame, Engine::RectTransform& picture, float size, float w, float h,
           bool enlarge) {
    Vec2 fitted;
    float scale = 1;
    Fit(size, w, h, enlarge, fitted, scale);
    frame.SetSizeDelta(fitted);
    picture.SetSizeDelta({w, h});
    picture.SetLocalScale({scale, scale, 1});
}

} // namespace Cobaltine::Tintwork::PictureFrame
