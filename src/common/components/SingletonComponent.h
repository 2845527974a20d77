#pragma once
// Base of single-instance components. On creation a component becomes the instance unless one is
// set already (then it warns and stays unregistered). Subclasses that override OnCreate or
// OnDestroy call the base versions first.
#include "common/Log.h"
#include "common/TypeName.h"
#include "engine/Scene.h"

namespace Cobaltine {

template <class T> class SingletonComponent : public Engine::Component {
public:
    // The registered instance; when none is set, the first component of type T in the scene.
    static T* Instance() {
        if (instance)
            return instance;
        if (Engine::Scene* scene = Engine::Scene::Current())
            if (T* found = scene->FindComponent<T>())
                return found;
        LogWarning("[SingletonComponent] Returning null instance for component of type " + TypeNameOf<T>() + ".");
        return nullptr;
    }
    static bool Exists() { return instance != nullptr; }

protected:
    void OnCreate() override {
        if (instance) {
            LogWarning("[SingletonComponent] Instance already set for type " + TypeNameOf<T>());
            return;
        }
        instance = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (instance == this)
            instance = nullptr;
    }
    bool IsInstance() const { return instance == this; }

private:
    static inline T* instance = nullptr;
};

} // namespace Cobaltine
