#pragma once
// Base of the app's UI components: quick access to the object's rect and group fader, and three
// canned effects built from tweens (shake, pulse, twist).
//
// Each effect is a routine on this component. Starting an effect ends the same effect's previous
// routine (the tweens it already started keep running and are reused by the next one); the three
// effects are independent of each other. An effect's handle is cleared when its routine ends in any
// way: finished, superseded, or dropped with the component or its deactivation.
#include "common/Types.h"
#include "engine/Component.h"

#include <cstdint>

namespace Engine {
class RectTransform;
class CanvasGroup;
} // namespace Engine

namespace Cobaltine {

class UIWidget : public Engine::Component {
public:
    // The object's rect, or none when it has none.
    Engine::RectTransform* RectT() const;
    // The object's group fader: cached once found, added to the object when it has none.
    Engine::CanvasGroup* CG();

    // Moves x to origX - shakeForce, origX + shakeForce, ... (shakeAmount steps of shakeAnimDuration
    // seconds each, starting from the current x), then back to origX.
    void Shake(float origX, int shakeAmount, float shakeForce, float shakeAnimDuration);
    // pulseAmount times: scale to origScale * pulseForce and back, each half over half the duration.
    void Pulse(Vec2 origScale, int pulseAmount, float pulseForce, float pulseAnimDuration);
    // Rotates to -twistForce, swings twistAmount times between -twistForce and +twistForce, and
    // returns to 0; degrees about z, twistAnimDuration seconds per swing.
    void Twist(int twistAmount, float twistForce, float twistAnimDuration);

    bool IsShaking() const { return shakeRoutine != 0; }
    bool IsPulsing() const { return pulseRoutine != 0; }
    bool IsTwisting() const { return twistRoutine != 0; }

private:
    // Handle of a running effect routine: a token unique to that run, 0 for none. A routine that
    // finds a different token in its slot after a wait has been superseded and ends.
    using RoutineHandle = uint64_t;

    Engine::Routine StartShake(RoutineHandle self, float origX, int shakeAmount, float shakeForce,
                               float shakeAnimDuration);
    Engine::Routine StartPulse(RoutineHandle self, Vec2 origScale, int pulseAmount, float pulseForce,
                               float pulseAnimDuration);
    Engine::Routine StartTwist(RoutineHandle self, int twistAmount, float twistForce,
                               float twistAnimDuration);
    void ShakeLeft(float origX, float shakeForce, float duration);
    void ShakeRight(float origX, float shakeForce, float duration);
    // Ends the routine held in the slot (if any) and clears the slot.
    static void StopRoutine(RoutineHandle& handle) { handle = 0; }
    // False (with an error naming the effect) when the object has no rect to animate.
    bool HasRectFor(const char* effect) const;

    RoutineHandle shakeRoutine = 0;
    RoutineHandle pulseRoutine = 0;
    RoutineHandle twistRoutine = 0;
    RoutineHandle lastHandle = 0;
    Engine::CanvasGroup* groupFader = nullptr; // on this object, which owns it
};

} // namespace Cobaltine
