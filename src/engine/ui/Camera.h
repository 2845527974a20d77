#pragma once
// A camera a canvas can be drawn through. The UI needs no projection: a camera is a 2D view
// transform from canvas world space to screen pixels (identity by default, so a canvas with a camera
// lays out exactly like one without). Render-to-texture captures use a camera whose screen is the
// target texture: UIRenderer::RenderCamera draws the root canvases that use the camera into its
// target, cleared to its background colour.
#include "common/Types.h"
#include "engine/Component.h"
#include "engine/ui/Affine2D.h"

namespace Engine {

class Texture;

class Camera : public Component {
public:
    const Affine2D& WorldToScreen() const { return worldToScreen; }
    void SetWorldToScreen(const Affine2D& m) { worldToScreen = m; }
    // Inverse of WorldToScreen; false (and out unchanged) for a degenerate view.
    bool ScreenToWorld(Cobaltine::Vec2 screen, Cobaltine::Vec2& out) const;

    // The render target this camera draws into when rendered explicitly (observer, may be null).
    Texture* TargetTexture() const { return targetTexture; }
    void SetTargetTexture(Texture* target) { targetTexture = target; }
    // What the target is cleared to before the camera draws into it.
    Cobaltine::RgbaColor BackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(Cobaltine::RgbaColor c) { backgroundColor = c; }

private:
    Affine2D worldToScreen;
    Texture* targetTexture = nullptr;
    Cobaltine::RgbaColor backgroundColor = Cobaltine::RgbaColor::Clear();
};

} // namespace Engine
