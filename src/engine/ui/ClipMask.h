#pragma once
// Rectangular clipping (a scroll view's viewport): the graphics of this object and of everything
// below it are drawn only inside this rect and can be hit only there. The clip is the axis-aligned
// screen bounds of the rect (exact for unrotated rects); nested masks intersect.
//
// Honoured by both sides: the event system's hit test and the renderer (Canvas::CollectGraphics
// reports the clip rect of each graphic in DrawEntry::clipRect).
#include "common/Types.h"
#include "engine/Component.h"

namespace Engine {

class ClipMask : public Component {
public:
    // Screen-space (y-up pixels) clip of this mask alone.
    Cobaltine::RectF ScreenClipRect() const;
    // Intersection of every active, enabled mask from object up to the root; false when none.
    static bool InheritedClip(const GameObject& object, Cobaltine::RectF& clip);
    // Intersection of two rects; an empty result has zero width or height.
    static Cobaltine::RectF Intersect(const Cobaltine::RectF& a, const Cobaltine::RectF& b);
};

} // namespace Engine
