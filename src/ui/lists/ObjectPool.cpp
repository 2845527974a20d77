/*
 * Hands out objects built by a template function and takes them back, keeping a list of those it
 * has made. A new object goes through ReturnObjectToPool first, so GetObject shows fresh and
 * reused ones by the same steps. The isInPool flag on each PoolObject decides what may be handed
 * out, while the pool's behaviour decides whether waiting means inactive or faded out. Objects
 * refer back to the pool through self, which lets the static return find the right pool.
 */
#include "ui/lists/ObjectPool.h"

#include "common/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"

namespace Cobaltine {

ObjectPool::ObjectPool(ObjectTemplate objectTemplate, int initialSize, Engine::GameObject& parent,
                       PoolBehaviour poolBehaviour)
    : objectTemplate(std::move(objectTemplate)), parent(&parent), poolBehaviour(poolBehaviour),
      self(std::make_shared<ObjectPool*>(this)) {
    // Runs after the member initialisers because CreateObject needs the template, parent,
    // behaviour and self.
    for (int i = 0; i < initialSize; ++i)
        CreateObject();
}

// Destroying self expires the weak references in the pooled objects, so their Pool() gives null
// from then on.
ObjectPool::~ObjectPool() = default;

void ObjectPool::MoveUnder(Engine::GameObject& object, Engine::GameObject& newParent) {
    if (object.Parent() == &newParent)
        return;
    if (auto* rect = object.GetComponent<Engine::RectTransform>())
        rect->SetParent(&newParent, false);
    else
        object.SetParent(&newParent);
}

// The object comes back still marked as in the pool; GetObject takes it out.
PoolObject& ObjectPool::CreateObject() {
    Engine::GameObject& object = objectTemplate(*parent);
    MoveUnder(object, *parent);
    auto& poolObject = object.AddComponent<PoolObject>();
    poolObject.pool = self;
    if (poolBehaviour == PoolBehaviour::FadeGroup) {
        // The fader must be set before ReturnObjectToPool below, which uses it without a check. A
        // CanvasGroup supplied by the template is reused.
        poolObject.groupFader = object.GetComponent<Engine::CanvasGroup>();
        if (!poolObject.groupFader)
            poolObject.groupFader = &object.AddComponent<Engine::CanvasGroup>();
    }
    poolObjects.push_back(&poolObject);
    ReturnObjectToPool(poolObject);
    return poolObject;
}

Engine::GameObject& ObjectPool::GetObject() {
    bool instantiated = false;
    return GetObject(instantiated);
}

Engine::GameObject& ObjectPool::GetObject(bool& instantiated) {
    instantiated = false;
    PoolObject* found = nullptr;
    // A linear search from the oldest object, so the cost of a call grows with the number of
    // objects in use ahead of the first free one.
    for (PoolObject* p : poolObjects)
        if (p->isInPool) {
            found = p;
            break;
        }
    if (!found) {
        found = &CreateObject();
        instantiated = true;
    }
    if (poolBehaviour == PoolBehaviour::DeactivateObject) {
        found->Object().SetActive(true);
    } else {
        found->groupFader->SetAlpha(1);
        found->groupFader->SetInteractable(true);
        found->groupFader->SetBlocksRaycasts(true);
    }
    found->isInPool = false;
    return found->Object();
}

Engine::GameObject& ObjectPool::GetObject(Engine::GameObject& newParent) {
    bool instantiated = false;
    return GetObject(newParent, instantiated);
}

Engine::GameObject& ObjectPool::GetObject(Engine::GameObject& newParent, bool& instantiated) {
    Engine::GameObject& object = GetObject(instantiated);
    MoveUnder(object, newParent);
    return object;
}

// Expects an object made by this pool, since it moves it under this pool's parent. Returning one
// that already waits just applies the same state again.
void ObjectPool::ReturnObjectToPool(PoolObject& poolObject) {
    Engine::GameObject& object = poolObject.Object();
    MoveUnder(object, *parent);
    if (poolBehaviour == PoolBehaviour::DeactivateObject) {
        object.SetActive(false);
    } else {
        poolObject.groupFader->SetAlpha(0);
        poolObject.groupFader->SetInteractable(false);
        poolObject.groupFader->SetBlocksRaycasts(false);
    }
    poolObject.isInPool = true;
}

void ObjectPool::ReturnAllObjectsToPool() {
    // Returning an object changes its flag and parent but not poolObjects, so the loop's iterators
    // stay valid.
    for (PoolObject* p : poolObjects)
        ReturnObjectToPool(*p);
}

void ObjectPool::ReturnObjectToPool(Engine::GameObject& object) {
    PoolObject* poolObject = object.GetComponent<PoolObject>();
    // Null both for an object without a PoolObject and for one whose pool is gone; either way the
    // object stays where it is.
    ObjectPool* pool = poolObject ? poolObject->Pool() : nullptr;
    if (!pool) {
        LogWarning("[ObjectPool] ReturnToPool: " + object.Name() + " does not belong to any pool.");
        return;
    }
    pool->ReturnObjectToPool(*poolObject);
}

Engine::GameObject& ObjectPool::CreatePoolContainer(Engine::GameObject& containerParent, std::string name) {
    Engine::GameObject& container = Engine::UIObject::Create(std::move(name), containerParent);
    container.SetActive(false);
    return container;
}

size_t ObjectPool::InPoolCount() const {
    size_t n = 0;
    for (const PoolObject* p : poolObjects)
        n += p->isInPool ? 1 : 0;
    return n;
}

} // namespace Cobaltine
