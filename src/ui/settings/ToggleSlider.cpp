/*
 * A switch whose handle is dragged or pressed to one side of a track. Pointer events go through
 * UpdateHandlePosition, which either moves the handle with the pointer or calls SetToggle when the
 * side differs from isOn. SetToggle stores the value, notifies the observers and brings the handle
 * to its end position. While the handle is held or sliding, OnUpdate derives the colours from its
 * position.
 */
#include "ui/settings/ToggleSlider.h"

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIAnimation.h"

#include <algorithm>

namespace Cobaltine {
namespace {
RgbaColor Lerp(RgbaColor a, RgbaColor b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
void SetAlpha(Engine::Graphic* g, float alpha) {
    if (!g)
        return;
    RgbaColor c = g->Color();
    c.a = alpha;
    g->SetColor(c);
}
} // namespace

void ToggleSlider::OnCreate() {
    canvasCamera = handleSlideArea ? handleSlideArea->CanvasCamera() : nullptr;
    SetToggle(defaultIsOn, false);
    // SetToggle returns early when there is no handle, so the colours and texts are set here for
    // that case.
    SetUI(isOn ? 1 : 0);
}

float ToggleSlider::TrackWidth() const {
    return handleSlideArea ? handleSlideArea->Width() : 0;
}

void ToggleSlider::SetToggle(bool on, bool animate) {
    isOn = on;
    // Sent before the handle moves, and also when the value is the same as before.
    onValueChanged.Invoke(on);
    if (!handle)
        return;
    // The track is centred on x 0: with a width of 100 the handle rests at 50 for on and at -50
    // for off.
    const float targetX = TrackWidth() * (on ? 0.5f : -0.5f);
    if (animate && handleAnimSpeed > 0) {
        UIAnimation* tween = UIAnimation::PositionX(handle, targetX, handleAnimSpeed);
        if (tween) {
            tween->style = UIAnimation::Style::EaseOut;
            isHandleAnimating = true;
            tween->SetOnAnimationFinished([this, on](Engine::GameObject*) {
                isHandleAnimating = false;
                SetUI(on ? 1 : 0);
            });
            tween->Play();
            return;
        }
    }
    if (UIAnimation* running = UIAnimation::GetAnimation(handle->Object(), UIAnimation::Type::PositionX))
        running->Stop(); // a jump ends a slide still running
    isHandleAnimating = false;
    handle->SetAnchoredPosition({targetX, 0});
    SetUI(on ? 1 : 0);
}

void ToggleSlider::SetUI(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (handleColorGraphic)
        handleColorGraphic->SetColor(Lerp(handleOffColor, handleOnColor, t));
    SetAlpha(onText, t);
    SetAlpha(offText, 1 - t);
}

void ToggleSlider::OnUpdate() {
    if (!(isHandleMoving || isHandleAnimating) || !handle)
        return;
    const float w = TrackWidth();
    // Maps the handle's x to 0..1: on a track 100 wide, x 25 gives (25 + 50) / 100 = 0.75. A track
    // without width is skipped to avoid dividing by zero.
    if (w > 0)
        SetUI((handle->AnchoredPosition().x + w / 2) / w);
}

void ToggleSlider::OnPointerDown(const Engine::PointerEventData& e) {
    isHandleMoving = true;
    UpdateHandlePosition(e.position, e.camera, false);
}

void ToggleSlider::OnBeginDrag(const Engine::PointerEventData&) {}

void ToggleSlider::OnDrag(const Engine::PointerEventData& e) {
    UpdateHandlePosition(e.position, e.camera, false);
}

void ToggleSlider::OnPointerUp(const Engine::PointerEventData& e) {
    isHandleMoving = false;
    UpdateHandlePosition(e.position, e.camera, true);
}

void ToggleSlider::UpdateHandlePosition(Vec2 screenPosition, const Engine::Camera* camera, bool dragEnded) {
    if (!handleSlideArea || !handle)
        return;
    Vec2 local;
    // The event's camera comes first, with the canvas camera as fallback; a position that cannot
    // be converted changes nothing.
    if (!handleSlideArea->ScreenToLocal(screenPosition, camera ? camera : canvasCamera, local))
        return;
    const float half = TrackWidth() / 2;
    const float x = std::clamp(local.x, -half, half);
    // With handleFollowsMouse the value is decided on release. Without it the code below also runs
    // during the drag, so the switch flips as soon as the pointer crosses the middle.
    if (!dragEnded && handleFollowsMouse) {
        if (UIAnimation* running = UIAnimation::GetAnimation(handle->Object(), UIAnimation::Type::PositionX))
            running->Stop(); // the finger holds the handle now
        isHandleAnimating = false;
        handle->SetAnchoredPosition({x, 0});
        return;
    }
    // The exact middle counts as off. Testing isOn keeps repeated events on the same side from
    // notifying the observers again.
    if (x > 0 && !isOn)
        SetToggle(true, true);
    else if (x <= 0 && isOn)
        SetToggle(false, true);
}

} // namespace Cobaltine
