/*
 * The pool alone owns the pointer cell, so lock() fails once the pool is destroyed.
 */
#include "ui/lists/PoolObject.h"

namespace Cobaltine {

ObjectPool* PoolObject::Pool() const {
    const auto alive = pool.lock();
    return alive ? *alive : nullptr;
}

} // namespace Cobaltine
