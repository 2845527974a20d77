#pragma once
// The plain image graphic: a colour, an optional texture stretched over the rect, and a friendly
// shape: a rectangle with rounded corners (CornerRadius, in the rect's local units) or a circle
// (the largest one centred in the rect). Curved edges get a one-pixel soft fringe, so they look
// smooth on renderers without multisampling (the headless software renderer) too. Hit testing
// follows the shape: a tap in a rounded-off corner misses.
//
// Named UIImage because Engine::Image is the CPU pixel image.
#include "engine/ui/Graphic.h"

namespace Engine {

class UIImage : public Graphic {
public:
    enum class Shape { Rectangle, Circle };

    Shape GetShape() const { return shape; }
    void SetShape(Shape s);
    // Radius of the rectangle's corners; clamped to half the shorter side when drawn, 0 = square.
    float CornerRadius() const { return cornerRadius; }
    void SetCornerRadius(float r);

    bool IsRaycastLocationValid(Cobaltine::Vec2 localPoint) const override;

protected:
    void OnPopulateMesh(UIMesh& mesh) override;

private:
    // Screen pixels per local unit now (for the fringe width and the curve's smoothness).
    float PixelsPerUnit() const;

    Shape shape = Shape::Rectangle;
    float cornerRadius = 0;
};

} // namespace Engine
