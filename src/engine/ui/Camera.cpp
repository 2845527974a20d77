/*
 * Turns screen pixels back into canvas world positions by inverting the view per call.
 */
#include "engine/ui/Camera.h"

namespace Engine {

bool Camera::ScreenToWorld(Cobaltine::Vec2 screen, Cobaltine::Vec2& out) const {
    Affine2D inv;
    if (!worldToScreen.Inverse(inv))
        return false;
    out = inv.Apply(screen);
    return true;
}

} // namespace Engine
