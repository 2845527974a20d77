#pragma once
// Base of every behaviour in the scene. A component is constructed with its configuration
// (constructor arguments, or the configure function of GameObject::AddConfigured), then created.
//
// Notifications, in the order a component sees them:
//   OnCreate      once, when added to an object that is active in the hierarchy, or at the first
//                 activation after that; configuration is already set.
//   OnEnable      after OnCreate, and whenever the object becomes active again / the component is
//                 enabled again.
//   OnFirstFrame  once, at the start of the first frame step after creation (objects created during
//                 a frame get it in the next frame), before the component's first OnUpdate.
//   OnUpdate      every frame while active and enabled, in tree order (parents before children,
//                 siblings and components in the order they were added).
//   OnPause       when the app is paused (true) and resumed (false).
//   OnDisable     when the object leaves the active hierarchy or the component is disabled.
//   OnDestroy     once, when its object is destroyed (at the end of the frame) or the scene ends;
//                 only for components that were created.
#include "engine/Routine.h"

#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Scene;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& Object() const { return *object; }
    // False only while being configured (AddConfigured), before the component is attached.
    bool HasObject() const { return object != nullptr; }
    Scene& GetScene() const;
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Active in the hierarchy, enabled, created and not being destroyed.
    bool IsActiveAndEnabled() const;
    bool IsCreated() const { return created; }
    bool IsDestroyed() const { return destroyed; }
    // Destroys this component alone at the end of the frame.
    void Destroy();

    // Starts a routine owned by this component; it runs at once until its first wait.
    void StartRoutine(Routine routine);
    void StopAllRoutines();
    size_t RunningRoutines() const;

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstFrame() {}
    virtual void OnUpdate() {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* object = nullptr; // set before OnCreate; the object owns this component
    bool enabled = true;
    bool created = false;
    bool started = false;
    bool enabledNotified = false; // OnEnable delivered and no OnDisable since
    bool destroyed = false;       // destruction requested or done
};

} // namespace Engine
