#pragma once
// A pool of UI objects made from one item template, for lists whose views come and go: an object
// handed back waits (inactive, or faded out) under the pool's parent until it is asked for again.
// Objects are made lazily (or initialSize in advance), never destroyed by the pool, and reused in
// creation order, so a list that shows at most N items at once makes N objects over its whole life.
//
// The template is a function that builds one item under a given parent and returns its object (the
// engine has no object copying; the function is the template, every call builds an equal copy).
// Ownership: the objects live in the scene under whatever parent they are at; the pool only
// observes them. A pool may be destroyed before its objects (at scene end); they then belong to
// no pool. Main thread only.
#include "engine/GameObject.h"
#include "ui/lists/PoolObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Cobaltine {

class ObjectPool {
public:
    enum class PoolBehaviour { DeactivateObject = 0, FadeGroup = 1 };
    // Builds one item as a child of parent and returns its object.
    using ObjectTemplate = std::function<Engine::GameObject&(Engine::GameObject& parent)>;

    ObjectPool(ObjectTemplate objectTemplate, int initialSize, Engine::GameObject& parent,
               PoolBehaviour poolBehaviour = PoolBehaviour::DeactivateObject);
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // The first object waiting in the pool (creation order), else a new one; shown and out of the
    // pool. instantiated tells whether it was made by this call. The forms with a parent move the
    // object under it, its local placement kept as the template made it.
    Engine::GameObject& GetObject();
    Engine::GameObject& GetObject(bool& instantiated);
    Engine::GameObject& GetObject(Engine::GameObject& parent);
    Engine::GameObject& GetObject(Engine::GameObject& parent, bool& instantiated);
    // Component T of the object (on it or below it); none when it has none.
    template <class T> T* GetObject() { return Find<T>(GetObject()); }
    template <class T> T* GetObject(bool& instantiated) { return Find<T>(GetObject(instantiated)); }
    template <class T> T* GetObject(Engine::GameObject& parent) { return Find<T>(GetObject(parent)); }
    template <class T> T* GetObject(Engine::GameObject& parent, bool& instantiated) {
        return Find<T>(GetObject(parent, instantiated));
    }

    void ReturnObjectToPool(PoolObject& poolObject);
    // Every object ever made, in creation order, whether or not it is in the pool already.
    void ReturnAllObjectsToPool();
    // Returns any pooled object to whichever pool made it; a warning for an object of no pool.
    static void ReturnObjectToPool(Engine::GameObject& object);
    // An empty, inactive UI object under containerParent, for objects waiting in a pool.
    static Engine::GameObject& CreatePoolContainer(Engine::GameObject& containerParent, std::string name);

    // Every object this pool made, in creation order.
    const std::vector<PoolObject*>& PoolObjects() const { return poolObjects; }
    size_t InPoolCount() const;

private:
    template <class T> static T* Find(Engine::GameObject& o) { return o.GetComponentInChildren<T>(true); }
    PoolObject& CreateObject();
    static void MoveUnder(Engine::GameObject& object, Engine::GameObject& parent);

    ObjectTemplate objectTemplate;
    std::vector<PoolObject*> poolObjects; // observers; the scene owns the objects
    Engine::GameObject* parent;           // observer: where objects wait
    PoolBehaviour poolBehaviour;
    // Pooled objects hold a weak reference, so they can tell when the pool has gone.
    std::shared_ptr<ObjectPool*> self;
};

} // namespace Cobaltine
