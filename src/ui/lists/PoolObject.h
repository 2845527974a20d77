#pragma once
// Marks an object made by an ObjectPool: which pool it belongs to and whether it waits in the pool.
#include "engine/Component.h"

#include <memory>

namespace Engine {
class CanvasGroup;
}

namespace Cobaltine {

class ObjectPool;

class PoolObject : public Engine::Component {
public:
    bool isInPool = false;
    // The owning pool while it lives (a pool may go before its objects, at scene end).
    std::weak_ptr<ObjectPool*> pool;
    // The object's group fader, for FadeGroup pools only (on this object, which owns it).
    Engine::CanvasGroup* groupFader = nullptr;

    // The pool, or none once it is gone.
    ObjectPool* Pool() const;
};

} // namespace Cobaltine
