/*
 * Runs a small state machine over the tracked pointers and turns its steps into changes of the
 * content's offset and scale. A press starts in Click; from there lifting reports a tap, moving
 * starts a pan, holding starts a drag, and a second finger starts a pinch. Pans, pinches, wheel
 * steps and animation frames all finish in KeepInScrollArea, which pulls the content back over the
 * viewport. That correction also resets the gesture's baseline, so the next event measures from
 * where the content really is. While an animation runs, pointer input is ignored and OnUpdate only
 * advances the animation.
 */
#include "picture/PictureScrollArea.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Cobaltine::Tintwork {

Engine::RectTransform* PictureScrollArea::RectT() const {
    return Object().GetComponent<Engine::RectTransform>();
}

float PictureScrollArea::CurrentZoom() const {
    return content ? content->LocalScale().x : 1.0f;
}

void PictureScrollArea::SetCurrentZoom(float z) {
    if (content)
        content->SetLocalScale({z, z, 1});
}

Vec2 PictureScrollArea::ContentOffset() const {
    return content ? content->AnchoredPosition() : Vec2{};
}

void PictureScrollArea::SetContentOffset(Vec2 v) {
    if (content)
        content->SetAnchoredPosition(v);
}

bool PictureScrollArea::IgnoresInput() const {
    return !IsActiveAndEnabled() || isAnimating || disableTouch || !content;
}

void PictureScrollArea::SetMinZoom(float v) {
    minZoom = v;
    // Raising the minimum pushes the maximum up with it, because std::clamp needs its low bound
    // not to exceed its high one.
    maxZoom = std::max(maxZoom, minZoom);
}

void PictureScrollArea::SetMaxZoom(float v) {
    maxZoom = std::max(v, minZoom);
}

void PictureScrollArea::KeepZoomInLimits() {
    if (!content)
        return;
    const float z = CurrentZoom();
    const float clamped = std::clamp(z, minZoom, maxZoom);
    if (clamped != z)
        SetCurrentZoom(clamped);
    // Runs even when the zoom was already within limits, since a resized viewport alone can
    // uncover an edge.
    KeepInScrollArea();
    if (clamped != z)
        OnZoom(Vec2{clamped, clamped});
}

void PictureScrollArea::ZoomTo(float x, float y, float scale) {
    isAnimating = true;
    const Vec2 offset = ContentOffset();
    // Starts from the current values, so a call during a running animation continues from where
    // that one had got to.
    fromValues = {offset.x, offset.y, CurrentZoom()};
    toValues = {x, y, scale};
    animTimer = 0;
    animDuration = ZoomDuration;
}

void PictureScrollArea::ResetObj() {
    isAnimating = false;
    SetCurrentZoom(1);
    SetContentOffset({0, 0});
}

void PictureScrollArea::CancelAllPointers() {
    while (!pointers.empty()) {
        // A copy, because the pointer-up column erases the entry while its id and position are
        // still needed. With two fingers in a pinch, the first pass leaves Move and the second
        // None; a pending Click still reports its tap.
        Pointer p = pointers.front();
        const size_t before = pointers.size();
        HandlePointerUpColumn(p.id, p.position);
        if (pointers.size() == before)
            RemovePointer(p.id); // never loop on a pointer the column kept
    }
}

void PictureScrollArea::HandlePointerDown(int pointerId, Vec2 position) {
    if (IgnoresInput())
        return;
    switch (state) {
    case State::None:
        if (powerUpMode) {
            // The mode lasts for one press. That press is reported at once and never tracked, so
            // its later drag and release events fail the HasPointer test.
            powerUpMode = false;
            OnClick(position);
            return;
        }
        CreatePointer(pointerId, position);
        timeTillDrag = delayTillDrag;
        state = State::Click;
        break;
    case State::Click:
    case State::Move:
        if (HasPointer(pointerId))
            return;
        CreatePointer(pointerId, position);
        // Sets the baseline, so the first pinch step counts only the change in distance since the
        // second finger landed.
        lastPinchDist = GetDistance(pointers[0], pointers[1]);
        state = State::Pinch;
        break;
    case State::Drag:
        if (!sweepOnLongPress || HasPointer(pointerId))
            break; // a press during a long-press drag: not tracked
        // A second finger during a sweep: the sweep ends where it is and the two fingers pinch.
        CreatePointer(pointerId, position);
        lastPinchDist = GetDistance(pointers[0], pointers[1]);
        // The state changes before the callback, so an OnDragEnd handler already sees Pinch.
        state = State::Pinch;
        OnDragEnd();
        break;
    case State::Pinch:
        break; // a third finger: not tracked
    }
}

void PictureScrollArea::HandlePointerUp(int pointerId, Vec2 position) {
    if (IgnoresInput() || !HasPointer(pointerId))
        return;
    HandlePointerUpColumn(pointerId, position);
}

void PictureScrollArea::HandlePointerUpColumn(int pointerId, Vec2 position) {
    // Must come first: after a pinch, the finger still down has to be pointers[0] when the pan
    // baseline is taken below.
    RemovePointer(pointerId);
    switch (state) {
    case State::Click:
        state = State::None;
        OnClick(position);
        break;
    case State::Drag:
        state = State::None;
        OnDragEnd();
        break;
    case State::Pinch:
        // Set before ResertStartingValues, which picks the baseline to renew by state. Without a
        // new moveOffset the content would jump when the remaining finger moves.
        state = State::Move;
        ResertStartingValues();
        break;
    case State::Move:
    case State::None:
        state = State::None;
        break;
    }
}

void PictureScrollArea::HandleBeginDrag(int pointerId, Vec2 /*position*/) {
    if (IgnoresInput() || !HasPointer(pointerId))
        return;
    // Movement turns a press into a pan only while it is still Click; once the long-press delay
    // has made it a Drag, it stays one.
    if (state == State::Click) {
        moveOffset = GetMoveOffset(pointers[0]);
        state = State::Move;
    } else if (state == State::Pinch && pointers.size() >= 2) {
        lastPinchDist = GetDistance(pointers[0], pointers[1]);
    }
}

void PictureScrollArea::HandleDrag(int pointerId, Vec2 position) {
    if (IgnoresInput() || !HasPointer(pointerId))
        return;
    UpdatePointerPosition(pointerId, position);
    switch (state) {
    case State::Drag:
        hasFirstDragHappened = true;
        OnDragged(position);
        break;
    case State::Pinch: {
        UpdatePinch();
        const Vec3 s = content->LocalScale();
        OnZoom(Vec2{s.x, s.y});
        break;
    }
    case State::Move:
        UpdateMove();
        OnMove(content->LocalPosition());
        break;
    case State::Click:
    case State::None:
        break;
    }
}

void PictureScrollArea::HandleScroll(Vec2 position, float steps) {
    if (IgnoresInput() || (state != State::None && state != State::Move) || steps == 0)
        return;
    // Steps multiply, so two notches in from zoom 1 give 1.15 * 1.15 = 1.3225, and two notches out
    // undo them unless a limit cut in.
    ZoomAround(position, CurrentZoom() * std::pow(WheelZoomStep, steps));
}

void PictureScrollArea::HandleTrackpadPinch(Vec2 position, float scaleDelta) {
    if (IgnoresInput() || (state != State::None && state != State::Move) || scaleDelta == 0)
        return;
    ZoomAround(position, CurrentZoom() * (1 + scaleDelta));
}

void PictureScrollArea::PanBy(Vec2 delta) {
    if (IgnoresInput() || (state != State::None && state != State::Move) || (delta.x == 0 && delta.y == 0))
        return;
    SetContentOffset(ContentOffset() + delta);
    KeepInScrollArea();
    OnMove(content->LocalPosition());
}

void PictureScrollArea::ZoomAroundCentre(float factor) {
    const Engine::RectTransform* viewport = RectT();
    // Written as !(factor > 0) so that NaN is rejected along with zero and negative factors.
    if (IgnoresInput() || (state != State::None && state != State::Move) || !viewport || !(factor > 0))
        return;
    const RectF r = viewport->Rect();
    const Vec2 centre =
        viewport->LocalToScreen({r.x + r.width / 2, r.y + r.height / 2}, viewport->CanvasCamera());
    ZoomAround(centre, CurrentZoom() * factor);
}

void PictureScrollArea::ZoomAround(Vec2 screenPoint, float newZoom) {
    const float z = std::clamp(newZoom, minZoom, maxZoom);
    ScaleAbout(screenPoint, z);
    OnZoom(Vec2{z, z});
}

void PictureScrollArea::ScaleAbout(Vec2 screenPoint, float z) {
    // The point, in unscaled content units from the content's pivot, stays under screenPoint.
    Vec2 local;
    // Both the local point and dz have to be read before the new scale is set.
    content->ScreenToLocal(screenPoint, content->CanvasCamera(), local);
    const float dz = z - CurrentZoom();
    SetCurrentZoom(z);
    // A content point p appears at offset + zoom * p. With p.x = 100 and zoom going from 1 to 1.5,
    // the offset moves by -50, and -50 + 150 is again 100. The edge correction that follows may
    // still shift the point.
    SetContentOffset(ContentOffset() + Vec2{-dz * local.x, -dz * local.y});
    KeepInScrollArea();
}

void PictureScrollArea::OnUpdate() {
    if (isAnimating) {
        StepAnimation();
        return;
    }
    if (disableTouch)
        return;
    // A delay of 0 turns the long press off, leaving the press in Click until it moves, lifts or
    // is joined by a second finger.
    if (delayTillDrag != 0 && state == State::Click) {
        timeTillDrag -= GetScene().DeltaTime();
        if (timeTillDrag <= 0) {
            hasFirstDragHappened = false;
            state = State::Drag;
            OnDragStart(pointers.empty() ? Vec2{} : pointers[0].position);
        }
        return;
    }
    // Until the first real drag event arrives, a finger held still is reported every frame; after
    // that HandleDrag does the reporting.
    if (state == State::Drag && !hasFirstDragHappened)
        OnDragged(Engine::Input::FirstTouchPosition());
}

void PictureScrollArea::StepAnimation() {
    animTimer += GetScene().DeltaTime();
    if (animTimer >= animDuration) {
        // Capping the timer makes t exactly 1 on the last step, so a long frame cannot overshoot
        // the target.
        animTimer = animDuration;
        isAnimating = false;
    }
    const float t = animDuration > 0 ? animTimer / animDuration : 1.0f;
    // Cubic ease-out: fast at first, then slowing. Halfway through the time, e is 1 - 0.125 =
    // 0.875 of the way.
    const float e = 1 - (1 - t) * (1 - t) * (1 - t);
    auto lerp = [e](float a, float b) { return a + (b - a) * e; };
    SetContentOffset({lerp(fromValues.x, toValues.x), lerp(fromValues.y, toValues.y)});
    SetCurrentZoom(lerp(fromValues.z, toValues.z));
    // Needs both offset and zoom set, since the allowed offsets depend on the scaled size. A
    // target offset that would uncover an edge therefore ends at the nearest covering one.
    KeepInScrollArea();
    const Vec3 s = content->LocalScale();
    OnZoom(Vec2{s.x, s.y});
}

void PictureScrollArea::UpdateMove() {
    content->SetScreenPosition(pointers[0].position - moveOffset);
    KeepInScrollArea();
}

void PictureScrollArea::UpdatePinch() {
    const float d = GetDistance(pointers[0], pointers[1]);
    // The zoom grows by pixels, not by ratio: fingers 50 pixels further apart at a zoomScale of
    // 0.01 add 0.5.
    const float z = std::clamp(CurrentZoom() + (d - lastPinchDist) * zoomScale, minZoom, maxZoom);
    ScaleAbout((pointers[0].position + pointers[1].position) * 0.5f, z);
    lastPinchDist = d;
}

void PictureScrollArea::KeepInScrollArea() {
    Engine::RectTransform* viewport = RectT();
    if (!content || !viewport)
        return;
    const Vec3 scale = content->LocalScale();
    const float W = content->Width() * scale.x, H = content->Height() * scale.y;
    const Vec2 start = ContentOffset();
    // The four tests use the offset from before any correction. With content at least as large as
    // the viewport, only one side per axis can have a gap, so the corrections do not interfere.
    const float ax = start.x, ay = start.y;
    const float vw = viewport->Width(), vh = viewport->Height();
    auto correct = [&](Vec2 delta) {
        SetContentOffset(ContentOffset() + delta);
        // Renews the baseline after a push back. Otherwise a finger dragged past the edge would
        // have to retrace the excess before the content followed it again.
        ResertStartingValues();
    };
    // Left edge: with a viewport 400 wide, content 600 wide and ax = 150, the edge is at -150
    // instead of at most -200, so the content moves by -50.
    if (ax - W / 2 > -vw / 2)
        correct({-(ax - W / 2 + vw / 2), 0});
    if (ay + H / 2 < vh / 2)
        correct({0, -(ay + H / 2 - vh / 2)});
    if (ax + W / 2 < vw / 2)
        correct({vw / 2 - (ax + W / 2), 0});
    if (ay - H / 2 > -vh / 2)
        correct({0, -(ay - H / 2 + vh / 2)});
}

void PictureScrollArea::ResertStartingValues() {
    if (state == State::Pinch && pointers.size() >= 2)
        lastPinchDist = GetDistance(pointers[0], pointers[1]);
    else if (state == State::Move && !pointers.empty())
        moveOffset = GetMoveOffset(pointers[0]);
}

void PictureScrollArea::CreatePointer(int id, Vec2 position) {
    pointers.push_back({id, position});
}

void PictureScrollArea::RemovePointer(int id) {
    // Keeps the order of the remaining pointers, so the earliest one still down is pointers[0],
    // which pans follow.
    std::erase_if(pointers, [id](const Pointer& p) { return p.id == id; });
}

bool PictureScrollArea::HasPointer(int id) const {
    return std::any_of(pointers.begin(), pointers.end(), [id](const Pointer& p) { return p.id == id; });
}

void PictureScrollArea::UpdatePointerPosition(int id, Vec2 position) {
    for (auto& p : pointers)
        if (p.id == id)
            p.position = position;
}

float PictureScrollArea::GetDistance(const Pointer& a, const Pointer& b) const {
    return (a.position - b.position).Length();
}

Vec2 PictureScrollArea::GetMoveOffset(const Pointer& p) const {
    return p.position - content->ScreenPosition();
}

} // namespace Cobaltine::Tintwork
