#pragma once
// The picture frame of a popup that shows a level's picture (the select-level popup, the
// time-lapse): a frame rect whose longer side is a given size in canvas units and whose shape is the
// picture's, and the picture's own rect (w x h units, one per picture pixel) scaled to fill it.
#include "common/Types.h"

namespace Engine {
class RectTransform;
}

namespace Cobaltine::Tintwork::PictureFrame {

// The frame size and picture scale for a picture of w x h pixels whose longer side fills size
// canvas units. The scale is at most 1 unless enlarge is set (then a small picture grows to fill).
void Fit(float size, float w, float h, bool enlarge, Vec2& frame, float& scale);

// Sizes frame to the fit of a w x h picture and picture (the picture's rect) to w x h at the
// fitting scale.
void Place(Engine::RectTransform& frame, Engine::RectTransform& picture, float size, float w, float h,
           bool enlarge);

} // namespace Cobaltine::Tintwork::PictureFrame
