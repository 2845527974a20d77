/*
 * Turns anchors, pivot, offsets, rotation and scale into a rect and matrices, computed only when
 * asked for. Setters store a value and mark the cache dirty; each getter of derived placement goes
 * through Validate, which brings the parent chain up to date first and recomputes if this rect or
 * its parent has changed. The pivot is the origin of local space, so a matrix's translation is
 * where the pivot lands. Setters for local, world and screen positions work backwards through
 * these matrices to an anchored position.
 */
#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace Engine {

using Cobaltine::RectF;
using Cobaltine::Vec2;
using Cobaltine::Vec3;

namespace {
// Shared by all rects and only counted up, so a recomputed rect gets a number not used before. The
// first one given out is 1, which leaves 0 to mean no parent in Validate.
uint64_t nextSerial = 0;

Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
} // namespace

// --- setters: every change that can move or resize the rect marks the cache dirty ---

void RectTransform::SetAnchorMin(Vec2 v) {
    // Equal values return early here and in the similar setters below, so a layout pass that
    // writes the same numbers every frame does not force a recompute.
    if (anchorMin == v)
        return;
    anchorMin = v;
    MarkDirty();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    if (anchorMax == v)
        return;
    anchorMax = v;
    MarkDirty();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
}
void RectTransform::SetPivot(Vec2 v) {
    if (pivot == v)
        return;
    pivot = v;
    MarkDirty();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    if (anchoredPosition == v)
        return;
    anchoredPosition = v;
    MarkDirty();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    if (sizeDelta == v)
        return;
    sizeDelta = v;
    MarkDirty();
}
void RectTransform::SetLocalScale(Vec3 v) {
    if (localScale == v)
        return;
    localScale = v;
    MarkDirty();
}
void RectTransform::SetLocalRotation(float degrees) {
    if (localRotation == degrees)
        return;
    localRotation = degrees;
    MarkDirty();
}
void RectTransform::SetLocalEulerAngles(Vec3 v) {
    // The x and y angles are only stored; the 2D matrices use z alone.
    eulerXY = {v.x, v.y};
    SetLocalRotation(v.z);
}

Vec2 RectTransform::OffsetMin() const {
    return anchoredPosition - Mul(sizeDelta, pivot);
}
Vec2 RectTransform::OffsetMax() const {
    return anchoredPosition + Mul(sizeDelta, Vec2(1, 1) - pivot);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // Moves the low corner and keeps the high one. With position 50, sizeDelta 100 and pivot 0.5,
    // the offsets are 0 and 100; setting the minimum to 20 gives sizeDelta 80 and position 60, so
    // the maximum stays 100. The change must be computed before either value is written.
    const Vec2 change = v - OffsetMin();
    SetSizeDelta(sizeDelta - change);
    SetAnchoredPosition(anchoredPosition + Mul(change, Vec2(1, 1) - pivot));
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 change = v - OffsetMax();
    SetSizeDelta(sizeDelta + change);
    SetAnchoredPosition(anchoredPosition + Mul(change, pivot));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    // Fetched before sizeDelta is copied, because validating may let a driving canvas change the
    // layout values.
    const RectF pr = ParentRect();
    Vec2 sd = sizeDelta;
    if (axis == Axis::Horizontal)
        sd.x = size - pr.width * (anchorMax.x - anchorMin.x);
    else
        sd.y = size - pr.height * (anchorMax.y - anchorMin.y);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const bool horizontal = edge == Edge::Left || edge == Edge::Right;
    const bool fromMax = edge == Edge::Right || edge == Edge::Top;
    const float anchor = fromMax ? 1.0f : 0.0f;
    Vec2 amin = anchorMin, amax = anchorMax, sd = sizeDelta, ap = anchoredPosition;
    if (horizontal) {
        amin.x = amax.x = anchor;
        sd.x = size;
        // Both anchors collapse onto the edge, and the position is that of the pivot. Right edge,
        // inset 10, size 100 and pivot 0.5 give -10 - 50 = -60. The other axis keeps its values.
        ap.x = fromMax ? -inset - size * (1 - pivot.x) : inset + size * pivot.x;
    } else {
        amin.y = amax.y = anchor;
        sd.y = size;
        ap.y = fromMax ? -inset - size * (1 - pivot.y) : inset + size * pivot.y;
    }
    SetAnchors(amin, amax);
    SetSizeDelta(sd);
    SetAnchoredPosition(ap);
}

// --- the cache ---

RectTransform* RectTransform::ParentRectTransform() const {
    if (!HasObject())
        return nullptr;
    GameObject* p = Object().Parent();
    // Looks at the direct parent only; if that has no RectTransform, this rect is treated as a
    // root.
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

void RectTransform::SetDrivenBy(Canvas* canvas) {
    drivenBy = canvas;
    MarkDirty();
}

// Brings the cached placement up to date by pulling from the root downwards. Changes are not
// pushed to descendants: each rect compares the parent and parent serial it last used with the
// current ones, so a recomputed ancestor is noticed on the next query.
void RectTransform::Validate() const {
    if (drivenBy)
        drivenBy->Refresh(); // may change the layout values (and mark this dirty)
    const RectTransform* p = ParentRectTransform();
    uint64_t pSerial = 0;
    if (p) {
        p->Validate();
        pSerial = p->serial;
    }
    if (!dirty && p == cachedParent && pSerial == cachedParentSerial)
        return;

    parentRect = p ? p->rect : RectF();
    const Vec2 pSize = parentRect.Size();
    // Anchors give a fraction of the parent's size and sizeDelta is added. In a parent 400 wide,
    // anchors 0 to 1 with sizeDelta -20 make 380.
    const Vec2 size = Mul(pSize, anchorMax - anchorMin) + sizeDelta;
    // Placed so that the pivot falls on (0, 0): size 200 by 100 with pivot (0.5, 0) gives x -100,
    // y 0.
    rect = RectF(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    const Vec2 anchorRef = Lerp(anchorMin, anchorMax, pivot);
    // Starts at the parent's low corner, since the parent's own origin is its pivot, then goes to
    // the pivot's share of the anchor span and adds the anchored offset.
    localPosition = Vec2(parentRect.x, parentRect.y) + Mul(pSize, anchorRef) + anchoredPosition;
    localToParent = Affine2D::TRS(localPosition, localRotation, {localScale.x, localScale.y});
    localToWorld = p ? p->localToWorld * localToParent : localToParent;

    serial = ++nextSerial;
    dirty = false;
    cachedParent = p;
    cachedParentSerial = pSerial;
}

// A changed number means the placement was recomputed, which lets a caller detect stale derived
// data; the resulting values may still be equal.
uint64_t RectTransform::PlacementSerial() const {
    Validate();
    return serial;
}

// --- derived placement ---

RectF RectTransform::Rect() const {
    Validate();
    return rect;
}

RectF RectTransform::ParentRect() const {
    Validate();
    return parentRect;
}

Vec2 RectTransform::LocalPosition() const {
    Validate();
    return localPosition;
}

void RectTransform::SetLocalPosition(Vec2 p) {
    // Local and anchored position differ by a fixed offset while the parent and anchors stay put,
    // so the same difference is applied to the anchored one.
    SetAnchoredPosition(anchoredPosition + (p - LocalPosition()));
}

Vec2 RectTransform::WorldPosition() const {
    Validate();
    return localToWorld.Translation();
}

void RectTransform::SetWorldPosition(Vec2 p) {
    // Needed before reading cachedParent, which may be out of date until then.
    Validate();
    if (const RectTransform* parent = cachedParent) {
        Affine2D inv;
        if (!parent->LocalToWorldMatrix().Inverse(inv))
            return; // a zero-scaled parent: no position maps there
        SetLocalPosition(inv.Apply(p));
    } else {
        SetLocalPosition(p);
    }
}

Vec2 RectTransform::ScreenPosition() const {
    return LocalToScreenMatrix().Translation();
}

void RectTransform::SetScreenPosition(Vec2 p) {
    Vec2 world = p;
    // Without a camera, screen and world coordinates are the same. If the camera cannot convert
    // the point, the rect stays where it is.
    if (const Camera* cam = CanvasCamera())
        if (!cam->ScreenToWorld(p, world))
            return;
    SetWorldPosition(world);
}

Affine2D RectTransform::LocalToParentMatrix() const {
    Validate();
    return localToParent;
}

Affine2D RectTransform::LocalToWorldMatrix() const {
    Validate();
    return localToWorld;
}

Affine2D RectTransform::LocalToScreenMatrix(const Camera* camera) const {
    Validate();
    // The right-hand matrix applies first: local to world, then world to screen.
    return camera ? camera->WorldToScreen() * localToWorld : localToWorld;
}

Affine2D RectTransform::LocalToScreenMatrix() const {
    return LocalToScreenMatrix(CanvasCamera());
}

std::array<Vec2, 4> RectTransform::LocalCorners() const {
    const RectF r = Rect();
    // Bottom-left, top-left, top-right, bottom-right in y-up local space; the world and screen
    // variants keep this order.
    return {Vec2(r.x, r.y), Vec2(r.x, r.YMax()), Vec2(r.XMax(), r.YMax()), Vec2(r.XMax(), r.y)};
}

std::array<Vec2, 4> RectTransform::WorldCorners() const {
    auto c = LocalCorners();
    const Affine2D m = LocalToWorldMatrix();
    for (auto& p : c)
        p = m.Apply(p);
    return c;
}

std::array<Vec2, 4> RectTransform::ScreenCorners() const {
    auto c = LocalCorners();
    const Affine2D m = LocalToScreenMatrix();
    for (auto& p : c)
        p = m.Apply(p);
    return c;
}

// An upright box around the four corners, so a rotated rect gets a larger one: a 100 by 100 square
// turned 45 degrees measures about 141 each way.
RectF RectTransform::ScreenBounds() const {
    const auto c = ScreenCorners();
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::LocalToScreen(Vec2 local, const Camera* camera) const {
    return LocalToScreenMatrix(camera).Apply(local);
}

bool RectTransform::ScreenToLocal(Vec2 screen, const Camera* camera, Vec2& local) const {
    Affine2D inv;
    // A matrix flattened by zero scale has no inverse; the result is then false and local is left
    // untouched.
    if (!LocalToScreenMatrix(camera).Inverse(inv))
        return false;
    local = inv.Apply(screen);
    return true;
}

bool RectTransform::WorldToLocal(Vec2 world, Vec2& local) const {
    Affine2D inv;
    if (!LocalToWorldMatrix().Inverse(inv))
        return false;
    local = inv.Apply(world);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen, const Camera* camera) const {
    Vec2 local;
    // Testing in local space makes rotated and scaled rects work; a rect that cannot be inverted
    // contains no point.
    return ScreenToLocal(screen, camera, local) && Rect().Contains(local);
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                       const Camera* camera, Vec2& local) {
    return rect.ScreenToLocal(screen, camera, local);
}

// --- tree ---

Canvas* RectTransform::GetCanvas() const {
    return HasObject() ? Canvas::Of(Object()) : nullptr;
}
Canvas* RectTransform::RootCanvas() const {
    return HasObject() ? Canvas::RootOf(Object()) : nullptr;
}

Camera* RectTransform::CanvasCamera() const {
    const Canvas* c = RootCanvas();
    return c ? c->WorldCamera() : nullptr;
}

namespace {
// Rotation and scale of a world matrix, assuming it has no skew.
float RotationOf(const Affine2D& m) {
    return float(std::atan2(m.b, m.a) * 180.0 / 3.14159265358979323846);
}
Vec2 ScaleOf(const Affine2D& m) {
    const float sx = std::sqrt(m.a * m.a + m.b * m.b);
    const float det = m.Determinant();
    // The determinant keeps the sign, so mirroring ends up in y. A matrix with a -2 and d 3 gives
    // scale (2, -3), which matches the 180 degrees from RotationOf. With no x scale, the y length
    // comes from the second column, unsigned.
    const float sy = sx > 0 ? det / sx : std::sqrt(m.c * m.c + m.d * m.d);
    return {sx, sy};
}
} // namespace

void RectTransform::SetParent(GameObject* parent, bool keepWorldPlacement) {
    if (!HasObject())
        return;
    if (!keepWorldPlacement) {
        Object().SetParent(parent);
        MarkDirty();
        return;
    }
    // Has to be taken before the reparenting, after which the old world placement can no longer be
    // computed.
    const Affine2D before = LocalToWorldMatrix();
    Object().SetParent(parent);
    MarkDirty();
    const RectTransform* p = ParentRectTransform();
    const Affine2D parentWorld = p ? p->LocalToWorldMatrix() : Affine2D::Identity();
    const float rotation = RotationOf(before) - RotationOf(parentWorld);
    const Vec2 s = ScaleOf(before), ps = ScaleOf(parentWorld);
    // A world scale of 3 under a parent scaled by 2 becomes 1.5 locally. A parent scale of 0
    // cannot be divided out, so the world scale is used as it is.
    const Vec2 scale(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y);
    SetLocalRotation(rotation);
    SetLocalScale({scale.x, scale.y, localScale.z});
    // Changes only the anchored position. Anchors and sizeDelta are kept, so a stretched rect
    // takes its size from the new parent.
    SetWorldPosition(before.Translation());
}

} // namespace Engine
