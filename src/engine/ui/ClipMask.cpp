/*
 * Computes clip rects in screen space, intersecting those of nested masks on the way up the
 * parents.
 */
#include "engine/ui/ClipMask.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine {

using Cobaltine::RectF;

RectF ClipMask::ScreenClipRect() const {
    const auto* rt = Object().GetComponent<RectTransform>();
    return rt ? rt->ScreenBounds() : RectF();
}

RectF ClipMask::Intersect(const RectF& a, const RectF& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    // Disjoint rects would give a negative size: spans 0..100 and 150..200 yield x0 150 and x1
    // 100, clamped to width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool ClipMask::InheritedClip(const GameObject& object, RectF& clip) {
    bool any = false;
    RectF r;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        for (auto* m : o->GetComponents<ClipMask>()) {
            if (!m->IsActiveAndEnabled())
                continue;
            const RectF mr = m->ScreenClipRect();
            // The first mask seeds the result.
            r = any ? Intersect(r, mr) : mr;
            any = true;
        }
    }
    // Without a mask, the caller's clip stays untouched.
    if (any)
        clip = r;
    return any;
}

} // namespace Engine
