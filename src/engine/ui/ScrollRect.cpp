/*
 * Turns drags, wheel steps and leftover speed into changes of the content's anchoredPosition.
 * ComputeBounds measures viewport and content in the viewport's local space, and ClampOffset turns
 * those bounds plus a planned move into the correction that keeps the ends covered. The pointer
 * handlers move the content at once; LateStep runs once per frame, samples velocity while a drag
 * lasts, spends it as a fling afterwards, and reports changes. Bounds describe the content where
 * it stands now, so a planned move is passed as a difference from the current anchoredPosition.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

using Cobaltine::Vec2;

namespace {
// Below this speed (viewport units per second) a fling stops.
constexpr float MinFlingSpeed = 1;
// Offsets smaller than this count as inside (float noise of the corner transforms).
constexpr float Epsilon = 0.001f;

// Index 0 is x and 1 is y, so the loops below handle both axes with the same code; this form is
// also written through.
float& Axis(Vec2& v, int i) {
    return i == 0 ? v.x : v.y;
}
float Axis(const Vec2& v, int i) {
    return i == 0 ? v.x : v.y;
}
} // namespace

RectTransform* ScrollRect::Viewport() const {
    if (viewport)
        return viewport;
    return HasObject() ? Object().GetComponent<RectTransform>() : nullptr;
}

void ScrollRect::SetDecelerationRate(float v) {
    // LateStep raises this to the power dt: above 1 a fling would speed up, and a negative base
    // has no real result for a fractional dt.
    decelerationRate = std::clamp(v, 0.0f, 1.0f);
}

void ScrollRect::OnEnable() {
    // The delta time is read when the hook runs, not when it is added.
    hookId = GetScene().AddBeforeDrawHook([this] { LateStep(GetScene().DeltaTime()); });
}

void ScrollRect::OnDisable() {
    if (hookId)
        GetScene().RemoveHook(hookId);
    hookId = 0;
    // A drag left open here would block later ones, since OnBeginDrag refuses while dragging is
    // set.
    dragging = false;
    dragPointer = -1;
    velocity = {};
}

bool ScrollRect::ComputeBounds(Bounds& b) const {
    const RectTransform* view = Viewport();
    if (!content || !view)
        return false;
    const auto vr = view->Rect();
    b.viewMin = {vr.x, vr.y};
    b.viewMax = {vr.XMax(), vr.YMax()};
    // The content's corners in viewport space.
    bool first = true;
    for (Vec2 w : content->WorldCorners()) {
        Vec2 p;
        // Fails when the viewport cannot be inverted, for example at zero scale; callers must then
        // not use b.
        if (!view->WorldToLocal(w, p))
            return false;
        if (first) {
            b.contentMin = b.contentMax = p;
            first = false;
        }
        b.contentMin = {std::min(b.contentMin.x, p.x), std::min(b.contentMin.y, p.y)};
        b.contentMax = {std::max(b.contentMax.x, p.x), std::max(b.contentMax.y, p.y)};
    }
    // Content smaller than the viewport is treated as viewport-sized, grown around its pivot, so
    // it rests at the side its pivot names instead of floating anywhere inside.
    const Vec2 pivot = content->Pivot();
    for (int i = 0; i < 2; ++i) {
        // Example: a viewport 300 high, content 200 high and pivot y 1 give diff 100. The low edge
        // drops by 100 and the top edge stays, so the content rests at the top. Afterwards the
        // content span is never smaller than the viewport's, which ClampOffset and the normalized
        // positions build on.
        const float diff =
            (Axis(b.viewMax, i) - Axis(b.viewMin, i)) - (Axis(b.contentMax, i) - Axis(b.contentMin, i));
        if (diff > 0) {
            Axis(b.contentMin, i) -= Axis(pivot, i) * diff;
            Axis(b.contentMax, i) += (1 - Axis(pivot, i)) * diff;
        }
    }
    return true;
}

// Example: viewport 0..100, content -50..150, delta -80. The moved content spans -130..70, leaving
// a gap of 30 at the far edge, so the result is +30 and the net move is -50. An axis that is
// switched off keeps offset 0.
Vec2 ScrollRect::ClampOffset(const Bounds& b, Vec2 delta) const {
    Vec2 offset;
    for (int i = 0; i < 2; ++i) {
        if ((i == 0 && !horizontal) || (i == 1 && !vertical))
            continue;
        const float min = Axis(b.contentMin, i) + Axis(delta, i);
        const float max = Axis(b.contentMax, i) + Axis(delta, i);
        const float maxOffset = Axis(b.viewMax, i) - max; // > 0: the content's far edge is inside
        const float minOffset = Axis(b.viewMin, i) - min; // < 0: the content's near edge is inside
        if (maxOffset > Epsilon)
            Axis(offset, i) = maxOffset;
        else if (minOffset < -Epsilon)
            Axis(offset, i) = minOffset;
    }
    return offset;
}

// An axis that is switched off keeps its present value, so callers may pass a position with both
// components changed.
void ScrollRect::SetContentPosition(Vec2 p) {
    if (!content)
        return;
    Vec2 current = content->AnchoredPosition();
    if (horizontal)
        current.x = p.x;
    if (vertical)
        current.y = p.y;
    content->SetAnchoredPosition(current);
}

Vec2 ScrollRect::NormalizedPosition() const {
    Bounds b;
    if (!ComputeBounds(b))
        return {};
    Vec2 out;
    for (int i = 0; i < 2; ++i) {
        // The length that does not fit in the viewport. Example: viewport 0..100 and content
        // -50..150 hide 100, of which 50 lie below the low edge, giving 0.5. The branch for next
        // to nothing hidden also avoids dividing by zero.
        const float hidden =
            (Axis(b.contentMax, i) - Axis(b.contentMin, i)) - (Axis(b.viewMax, i) - Axis(b.viewMin, i));
        if (hidden <= Epsilon)
            Axis(out, i) = Axis(b.viewMin, i) > Axis(b.contentMin, i) + Epsilon ? 1.0f : 0.0f;
        else
            Axis(out, i) = (Axis(b.viewMin, i) - Axis(b.contentMin, i)) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 v) {
    Bounds b;
    if (!content || !ComputeBounds(b))
        return;
    Vec2 p = content->AnchoredPosition();
    for (int i = 0; i < 2; ++i) {
        if ((i == 0 && !horizontal) || (i == 1 && !vertical))
            continue;
        const float hidden =
            (Axis(b.contentMax, i) - Axis(b.contentMin, i)) - (Axis(b.viewMax, i) - Axis(b.viewMin, i));
        // Where the content's low edge has to be. Example: viewport minimum 0, 100 hidden and a
        // value of 0.25 ask for -25; with the edge now at -50 the content moves by +25. With
        // nothing hidden, any value lines up the low edges.
        const float wantedMin =
            Axis(b.viewMin, i) - std::clamp(Axis(v, i), 0.0f, 1.0f) * std::max(hidden, 0.0f);
        Axis(p, i) += wantedMin - Axis(b.contentMin, i);
    }
    content->SetAnchoredPosition(p);
    // Otherwise a running fling would carry the content away from the position just set.
    velocity = {};
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    // The other axis is given its own current value, so it stays in place.
    SetNormalizedPosition({HorizontalNormalizedPosition(), v});
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalizedPosition({v, VerticalNormalizedPosition()});
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    const RectTransform* view = Viewport();
    if (!content || !view || dragging)
        return; // one finger scrolls; a second one is ignored
    Vec2 local;
    // A press that cannot be mapped into the viewport starts no drag and leaves the state
    // untouched.
    if (!view->ScreenToLocal(e.position, e.camera, local))
        return;
    dragging = true;
    dragPointer = e.pointerId;
    pointerStartLocal = local;
    contentStartPosition = content->AnchoredPosition();
    velocity = {};
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    const RectTransform* view = Viewport();
    if (!dragging || e.pointerId != dragPointer || !content || !view)
        return;
    Vec2 local;
    if (!view->ScreenToLocal(e.position, e.camera, local))
        return;
    // Measured from the start of the drag rather than added up per event, so clamping loses
    // nothing: a finger that went 30 units past an end has to come back those 30 before the
    // content follows again.
    Vec2 position = contentStartPosition + (local - pointerStartLocal);
    Bounds b;
    if (ComputeBounds(b))
        position += ClampOffset(b, position - content->AnchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& e) {
    // Velocity is left as sampled, and LateStep turns it into the fling.
    if (e.pointerId != dragPointer)
        return;
    dragging = false;
    dragPointer = -1;
}

void ScrollRect::OnScroll(const PointerEventData& e) {
    if (!content)
        return;
    Vec2 delta = e.scrollDelta;
    if (vertical && !horizontal)
        delta.x = 0;
    if (horizontal && !vertical) {
        // Only when the vertical part is the larger one; a sideways wheel or touchpad movement
        // keeps its own x.
        if (std::fabs(delta.y) > std::fabs(delta.x))
            delta.x = -delta.y; // a plain wheel scrolls a horizontal list: up shows the left
        delta.y = 0;
    }
    // Wheel up (away from the user) shows what lies above: the content moves down. Wheel right
    // shows what lies to the right: the content moves left.
    Vec2 position = content->AnchoredPosition() - delta * scrollSensitivity;
    Bounds b;
    if (ComputeBounds(b))
        position += ClampOffset(b, position - content->AnchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::LateStep(float dt) {
    if (!content)
        return;
    Bounds b;
    if (!ComputeBounds(b))
        return;
    const Vec2 current = content->AnchoredPosition();
    if (dt > 0 && !dragging) {
        // With no planned move, a non-zero offset means the ends are already uncovered, for
        // instance after the content shrank. The block then runs even at zero velocity and pulls
        // the content back.
        const Vec2 offset = ClampOffset(b, {});
        if (!(offset == Vec2()) || !(velocity == Vec2())) {
            Vec2 position = current;
            for (int i = 0; i < 2; ++i) {
                float& v = Axis(velocity, i);
                // Without inertia the speed is dropped, but the clamping below still applies to
                // the axis.
                if (!inertia || (i == 0 && !horizontal) || (i == 1 && !vertical)) {
                    v = 0;
                    continue;
                }
                // The power makes the slowdown independent of the frame rate: at rate 0.135 a
                // speed of 1000 is about 367 after half a second and 135 after a full one, however
                // many frames that took.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < MinFlingSpeed)
                    v = 0;
                Axis(position, i) += v * dt;
            }
            // Clamped: an end stops the fling on that axis.
            const Vec2 clamp = ClampOffset(b, position - current);
            for (int i = 0; i < 2; ++i)
                if (Axis(clamp, i) != 0) {
                    Axis(position, i) += Axis(clamp, i);
                    Axis(velocity, i) = 0;
                }
            SetContentPosition(position);
        }
    }
    // Needs reported, because previousPosition holds no measured value before the first step has
    // run.
    if (dt > 0 && dragging && inertia && reported) {
        // Blend toward the speed of the last frame's movement, so a finger that stops before
        // lifting does not fling.
        const Vec2 frameVelocity = (current - previousPosition) / dt;
        // At dt 0.02 a fifth of the difference is taken over; from 0.1 upwards the frame's speed
        // replaces the old one entirely.
        const float t = std::min(1.0f, dt * 10);
        velocity = velocity + (frameVelocity - velocity) * t;
    }

    // Read again, since the fling or the clamping above may have moved the content after current
    // was taken.
    const Vec2 now = content->AnchoredPosition();
    Bounds after;
    ComputeBounds(after);
    const bool changed = !(now == previousPosition) || !(after == previousBounds);
    // Stored before the callback runs, so a listener that moves the content causes another
    // notification in the next step.
    previousPosition = now;
    previousBounds = after;
    if (!reported) { // the first step only records where things start
        reported = true;
        return;
    }
    if (changed)
        onValueChanged.Invoke(NormalizedPosition());
}

} // namespace Engine
