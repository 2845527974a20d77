#pragma once
// A ring that shows a fraction: a full track in TrackColor() and, over it, an arc in Color() from
// the top (12 o'clock) clockwise, covering Fraction() of the circle. The ring is the largest circle
// centred in the rect, Thickness() local units wide inwards from its edge; both edges get a
// one-pixel soft fringe like the round images. The mesh is rebuilt only when a value changes.
#include "engine/ui/Graphic.h"

namespace Cobaltine::Tintwork {

class ProgressRing : public Engine::Graphic {
public:
    // 0..1 (clamped).
    float Fraction() const { return fraction; }
    void SetFraction(float f);
    float Thickness() const { return thickness; }
    void SetThickness(float t);
    RgbaColor TrackColor() const { return trackColor; }
    void SetTrackColor(RgbaColor c);

protected:
    void OnPopulateMesh(Engine::UIMesh& mesh) override;

private:
    float PixelsPerUnit() const;

    float fraction = 0;
    float thickness = 10;
    RgbaColor trackColor = RgbaColor::FromBytes(240, 234, 226);
};

} // namespace Cobaltine::Tintwork
