#pragma once
// The picture frame of a popup that shows a level's picture (the select-level popup, the
// time-lapse): a frame rect whose longer side is a given size in canvas units and whose shape is the
// picture's, and the picture's own rect (w x h units, one per picture pixel) scaled to fill it.
#include "common/Types.h"

namespace Engine {
class GameObject;
class RectTransform;
} // namespace Engine

namespace Cobaltine::Tintwork::PictureFrame {

struct Parts {
    Engine::RectTransform* frame = nullptr; // "picture_frame": sized by Place
    Engine::GameObject* picture = nullptr;  // "picture", centred in the frame: the picture's view goes here
    Engine::GameObject* loading = nullptr;  // "loading": the label shown while the level loads
};

// The frame under panel, its top centre top canvas units below the panel's (negative: downwards),
// size x size until a picture is placed, on a soft background a little larger than it.
Parts Build(Engine::GameObject& panel, float size, float top);

// The frame size and picture scale for a picture of w x h pixels whose longer side fills size
// canvas units. The scale is at most 1 unless enlarge is set (then a small picture grows to fill).
void Fit(float size, float w, float h, bool enlarge, Vec2& frame, float& scale);

// Sizes frame to the fit of a w x h picture and picture (the picture's rect) to w x h at the
// fitting scale.
void Place(Engine::RectTransform& frame, Engine::RectTransform& picture, float size, float w, float h,
           bool enlarge);

} // namespace Cobaltine::Tintwork::PictureFrame
