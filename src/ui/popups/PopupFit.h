#pragma once
// Fits a popup's panel into a short screen. The panel sits in a frame of its own size (the popup's
// zoom animation owns the panel's scale, so the fit scales the frame); the frame is scaled down,
// never up, so that the panel keeps verticalMargin clear above and below it (room for a banner ad
// at either edge) and sideMargin at the sides. Canvas units of the popup's canvas throughout.
#include "common/Types.h"

namespace Engine {
class RectTransform;
}

namespace Cobaltine::PopupFit {

// The frame's scale for a panel of panel units in an area of area units: at most 1, at least 0.1.
float Scale(Vec2 area, Vec2 panel, float verticalMargin, float sideMargin);

// Scales frame (the panel's frame, centred in area) to Scale of area's size; unchanged when it has it.
void Apply(const Engine::RectTransform& area, Engine::RectTransform& frame, Vec2 panel, float verticalMargin,
           float sideMargin);

} // namespace Cobaltine::PopupFit
