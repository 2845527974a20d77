/*
 * Builds a popup's picture frame and sizes it to a picture's shape. Build makes the objects at a
 * provisional size; once the picture's dimensions are known, Place applies the frame size and
 * scale that Fit computes.
 */
#include "ui/popups/PictureFrame.h"

#include "engine/GameObject.h"
#include "engine/gfx/Text.h"
#include "engine/gfx/UIImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "ui/theme/Theme.h"
#include "ui/theme/UiFactory.h"

#include <algorithm>

namespace Cobaltine::Tintwork::PictureFrame {
using namespace UiFactory;

Parts Build(Engine::GameObject& panel, float size, float top) {
    Engine::GameObject& frame = Engine::UIObject::Create("picture_frame", panel);
    // Qualified because this namespace's own Place would hide the factory's.
    UiFactory::Place(frame, {0.5f, 1}, {size, size}, {0, top});
    Engine::UIImage& background = Panel(frame, "background", Theme::Colors::SurfaceDim(), Theme::RadiusS);
    Stretch(background.Object(), {-Theme::SpaceS, -Theme::SpaceS}, {Theme::SpaceS, Theme::SpaceS});
    Engine::GameObject& picture = Engine::UIObject::Create("picture", frame);
    UiFactory::Place(picture, {0.5f, 0.5f}, {100, 100});
    Engine::GameObject& loading =
        Label(frame, "loading", "Loading", Theme::TextBody, Theme::Colors::InkSoft()).Object();
    return {&Engine::UIObject::RectOf(frame), &picture, &loading};
}

// w and h must be above 0, since both are divisors. For size 600 and a 300 x 200 picture the frame
// is 600 x 400 and the scale 2; without enlarge the scale drops to 1 while the frame keeps its
// size.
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
