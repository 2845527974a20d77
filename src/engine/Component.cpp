/*
 * Keeps a component's flags in step with its enable and disable notifications, and passes routine
 * work to the scene with the component as owner.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace Engine {

Component::~Component() = default;

Scene& Component::GetScene() const {
    return object->GetScene();
}

bool Component::IsActiveAndEnabled() const {
    return created && enabled && !destroyed && object && !object->IsDestroyed() &&
           object->ActiveInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (value == enabled)
        return;
    enabled = value;
    // Before creation or while inactive only the flag changes; GameObject reads it when it creates
    // or activates the component.
    if (!created || destroyed || !object->ActiveInHierarchy())
        return;
    if (value && !enabledNotified) {
        enabledNotified = true;
        OnEnable();
    } else if (!value) {
        StopAllRoutines(); // also when disabled inside OnCreate, before OnEnable was delivered
        if (enabledNotified) {
            // Cleared before the call, so a nested SetEnabled or deactivation cannot deliver
            // OnDisable twice.
            enabledNotified = false;
            OnDisable();
        }
    }
}

void Component::Destroy() {
    if (destroyed)
        return;
    destroyed = true;
    GetScene().destroyPending = true;
}

void Component::StartRoutine(Routine routine) {
    GetScene().AddRoutine(*this, std::move(routine));
}
void Component::StopAllRoutines() {
    GetScene().StopRoutines(*this);
}
size_t Component::RunningRoutines() const {
    return GetScene().RoutineCount(*this);
}

} // namespace Engine
