#pragma once
// A file handed to the game from outside: dropped on the window on the desktop (the window
// system's drop event), or shared to the app on a phone (a share intent's file, copied to a path the
// app can read). The backend calls Notify with a path on the local file system; the game listens
// with OnFileDropped. A path that arrives while nothing listens (a share that launched the app, a
// drop during the boot scene) is kept, and handed to the first listener that asks with TakePending,
// so no file the player gave is lost. Main thread only.
#include "common/Callback.h"

#include <string>
#include <vector>

namespace Engine {

class FileDrop {
public:
    // At most this many paths wait for a listener; older ones are dropped first.
    static constexpr size_t MaxPending = 8;

    // Subscribe with OnFileDropped().Add(handler); remove with the token when the subscriber goes.
    static Cobaltine::Callback<const std::string&>& OnFileDropped();
    // Delivers a dropped file: to the listeners, or into the pending list when there are none.
    static void Notify(const std::string& path);
    // The paths that arrived while nothing listened, oldest first; the list is empty afterwards.
    static std::vector<std::string> TakePending();
    // Files dropped since start (diagnostics and tests).
    static int DropCount();
};

} // namespace Engine
