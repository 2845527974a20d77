/*
 * Counts low-memory notifications and passes them to the subscribed handlers, raising the count
 * first so that handlers see the current one included.
 */
#include "engine/LowMemory.h"

#include "common/Log.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Engine {
namespace {
int notifications = 0;
}

Cobaltine::Callback<>& LowMemory::OnLowMemory() {
    // Built on first use, so static initialisers elsewhere can already subscribe.
    static Cobaltine::Callback<> callback;
    return callback;
}

void LowMemory::Notify() {
    ++notifications;
    OnLowMemory().Invoke();
}

void LowMemory::Simulate() {
    Cobaltine::LogInfo("[LowMemory] Simulated low-memory notification");
    Notify();
}

void LowMemory::ReleaseUnusedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

int LowMemory::NotificationCount() {
    return notifications;
}

} // namespace Engine
