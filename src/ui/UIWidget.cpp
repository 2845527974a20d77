/*
 * Plays shake, pulse and twist as chains of short tweens. A public method clears the effect's
 * slot, checks for a rect, stores a fresh token and starts a routine. The routine plays a tween,
 * waits as long as it lasts, and goes on only while the slot still holds its token.
 */
#include "ui/UIWidget.h"

#include "common/Format.h"
#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIAnimation.h"

namespace Cobaltine {
namespace {

// Lives in an effect routine's frame: clears the widget's handle when the routine ends, however it
// ends (its frame is destroyed then), unless a newer run of the effect owns the slot by now.
struct HandleClearer {
    // Refers to the widget's own field, so the routine's frame must not outlive the widget.
    uint64_t& slot;
    uint64_t self;
    ~HandleClearer() {
        // If run 4 has replaced run 3, the slot holds 4 and the end of run 3 leaves it alone.
        if (slot == self)
            slot = 0;
    }
};

// A wait as long as the tween it follows ends on the frame that tween finishes.
Engine::WaitAwaiter WaitFor(float seconds) {
    return Engine::WaitForSeconds(double(seconds) - UIAnimation::TimeSlack);
}

// The factories return null for a null target, which happens when the rect is gone after a wait.
void PlayIfMade(UIAnimation* tween) {
    if (tween)
        tween->Play();
}

} // namespace

Engine::RectTransform* UIWidget::RectT() const {
    return Object().GetComponent<Engine::RectTransform>();
}

Engine::CanvasGroup* UIWidget::CG() {
    // A cached fader that has been destroyed is looked up again or replaced, so the result is
    // never null.
    if (groupFader && !groupFader->IsDestroyed())
        return groupFader;
    groupFader = Object().GetComponent<Engine::CanvasGroup>();
    if (!groupFader)
        groupFader = &Object().AddComponent<Engine::CanvasGroup>();
    return groupFader;
}

bool UIWidget::HasRectFor(const char* effect) const {
    if (RectT())
        return true;
    LogError(Format("[UIWidget] Cannot {0} {1}. The object has no RectTransform.", effect, Object().Name()));
    return false;
}

void UIWidget::Shake(float origX, int shakeAmount, float shakeForce, float shakeAnimDuration) {
    // Comes before the rect check, so the old run ends even when the new one cannot start. The old
    // routine notices only after its current wait.
    StopRoutine(shakeRoutine);
    if (!HasRectFor("shake"))
        return;
    // Counting up first makes the first token 1 and leaves 0 to mean none. The slot is set before
    // the routine that compares against it starts.
    shakeRoutine = ++lastHandle;
    StartRoutine(StartShake(shakeRoutine, origX, shakeAmount, shakeForce, shakeAnimDuration));
}

void UIWidget::Pulse(Vec2 origScale, int pulseAmount, float pulseForce, float pulseAnimDuration) {
    StopRoutine(pulseRoutine);
    if (!HasRectFor("pulse"))
        return;
    pulseRoutine = ++lastHandle;
    StartRoutine(StartPulse(pulseRoutine, origScale, pulseAmount, pulseForce, pulseAnimDuration));
}

void UIWidget::Twist(int twistAmount, float twistForce, float twistAnimDuration) {
    StopRoutine(twistRoutine);
    if (!HasRectFor("twist"))
        return;
    twistRoutine = ++lastHandle;
    StartRoutine(StartTwist(twistRoutine, twistAmount, twistForce, twistAnimDuration));
}

void UIWidget::ShakeLeft(float origX, float shakeForce, float duration) {
    // Without a start value the step begins at the current x, so steps after the first cross the
    // full width of the shake.
    PlayIfMade(UIAnimation::PositionX(RectT(), origX - shakeForce, duration));
}

void UIWidget::ShakeRight(float origX, float shakeForce, float duration) {
    PlayIfMade(UIAnimation::PositionX(RectT(), origX + shakeForce, duration));
}

Engine::Routine UIWidget::StartShake(RoutineHandle self, float origX, int shakeAmount, float shakeForce,
                                     float shakeAnimDuration) {
    HandleClearer clearer{shakeRoutine, self};
    // With origX 100, force 10 and three steps, x goes to 90, 110, 90 and then back to 100.
    for (int i = 0; i < shakeAmount; ++i) {
        if (i % 2 == 0)
            ShakeLeft(origX, shakeForce, shakeAnimDuration);
        else
            ShakeRight(origX, shakeForce, shakeAnimDuration);
        co_await WaitFor(shakeAnimDuration);
        if (shakeRoutine != self)
            co_return;
    }
    // Not waited for, so IsShaking() turns false while this last tween is still running.
    PlayIfMade(UIAnimation::PositionX(RectT(), origX, shakeAnimDuration));
}

Engine::Routine UIWidget::StartPulse(RoutineHandle self, Vec2 origScale, int pulseAmount, float pulseForce,
                                     float pulseAnimDuration) {
    HandleClearer clearer{pulseRoutine, self};
    const float d = pulseAnimDuration * 0.5f;
    for (int i = 0; i < pulseAmount; ++i) {
        // Both axes run side by side. With scale 1, force 1.2 and duration 0.4, they grow to 1.2
        // in 0.2 seconds and shrink back in 0.2.
        PlayIfMade(UIAnimation::ScaleX(RectT(), origScale.x * pulseForce, d));
        PlayIfMade(UIAnimation::ScaleY(RectT(), origScale.y * pulseForce, d));
        co_await WaitFor(d);
        if (pulseRoutine != self)
            co_return;
        PlayIfMade(UIAnimation::ScaleX(RectT(), origScale.x, d));
        PlayIfMade(UIAnimation::ScaleY(RectT(), origScale.y, d));
        co_await WaitFor(d);
        if (pulseRoutine != self)
            co_return;
    }
}

Engine::Routine UIWidget::StartTwist(RoutineHandle self, int twistAmount, float twistForce,
                                     float twistAnimDuration) {
    HandleClearer clearer{twistRoutine, self};
    // Starts from 0 whatever the current angle is.
    PlayIfMade(UIAnimation::RotationZ(RectT(), 0, -twistForce, twistAnimDuration));
    co_await WaitFor(twistAnimDuration);
    if (twistRoutine != self)
        co_return;
    // Keeps the return correct when there are no swings.
    float last = -twistForce;
    for (int i = 0; i < twistAmount; ++i) {
        const float to = i % 2 == 0 ? twistForce : -twistForce;
        // Each swing starts where the last one ended: with force 15 and two swings the angle goes
        // 0, -15, 15, -15, 0.
        PlayIfMade(UIAnimation::RotationZ(RectT(), -to, to, twistAnimDuration));
        last = to;
        co_await WaitFor(twistAnimDuration);
        if (twistRoutine != self)
            co_return;
    }
    PlayIfMade(UIAnimation::RotationZ(RectT(), last, 0, twistAnimDuration));
}

} // namespace Cobaltine
