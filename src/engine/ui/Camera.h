#pragma once
// A camera a canvas can be drawn through. The UI needs no projection: a camera is a 2D view
// transform from canvas world space to screen pixels (identity by default, so a canvas with a camera
// lays out exactly like one without). Render-to-texture captures use a camera whose screen is the
// target texture.
#include "engine/Component.h"
#include "engine/ui/Affine2D.h"

namespace Engine {

class Camera : public Component {
public:
    const Affine2D& WorldToScreen() const { return worldToScreen; }
    void SetWorldToScreen(const Affine2D& m) { worldToScreen = m; }
    // Inverse of WorldToScreen; false (and out unchanged) for a degenerate view.
    bool ScreenToWorld(Cobaltine::Vec2 screen, Cobaltine::Vec2& out) const;

private:
    Affine2D worldToScreen;
};

} // namespace Engine
