#pragma once
// The platform's low-memory notification. The window-system backend calls Notify when the system
// reports memory pressure (on the desktop, the window system's low-memory event); Simulate is the
// hook for tests and the headless harness. Handlers run on the main thread, in the order they were
// added, and are expected to drop what they can rebuild.
#include "common/Callback.h"

namespace Engine {

class LowMemory {
public:
    // Subscribe with OnLowMemory().Add(handler); remove with the token when the subscriber goes away.
    static Cobaltine::Callback<>& OnLowMemory();
    // Main thread only.
    static void Notify();
    // Same as Notify, with a log line that says the notification was simulated.
    static void Simulate();
    // Returns heap memory that nothing holds any more to the system (what a garbage-collected
    // runtime would do with "release unused resources, then collect").
    static void ReleaseUnusedMemory();
    // Notifications delivered since start (diagnostics).
    static int NotificationCount();
};

} // namespace Engine
