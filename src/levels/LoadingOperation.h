#pragma once
// One level being loaded, shared by every request for that level.
#include "levels/LevelData.h"
#include "levels/LevelFileLoader.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace Cobaltine::Tintwork {

// Called on the main thread with the level and whether its file is now attached.
using LoadComplete = std::function<void(LevelData& levelData, bool success)>;

struct LoadingOperation {
    // The requesters still waiting, by load id; ids grow with every request, so the map's order is
    // request order.
    std::map<int32_t, LoadComplete> onLoadCompleteCallbacks;
    // Observer: the catalogue owns the level and outlives every operation.
    LevelData* levelData = nullptr;
    // None while the operation waits in the queue.
    std::unique_ptr<LevelFileLoader> levelFileLoader;
    // Its callbacks are being called: it takes no new requests and cannot be cancelled any more.
    bool finishing = false;
};

} // namespace Cobaltine::Tintwork
