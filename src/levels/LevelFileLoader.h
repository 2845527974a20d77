#pragma once
// Loads one level's parsed file: an asynchronous read of the packaged resource
// "<ResourcesPath>_bytes", then a LoadWorker parsing the bytes on its own thread. Polled once per
// frame by the load manager; on success the parsed data is attached to the level on the main
// thread. Main thread only; the loader observes the level data, which outlives it (the catalogue
// owns it).
#include "engine/ResourceRequest.h"
#include "levels/LevelData.h"
#include "levels/LoadResult.h"
#include "levels/LoadWorker.h"

#include <memory>

namespace Cobaltine::Tintwork {

class LevelFileLoader {
public:
    void Start(LevelData& levelData);
    // Advances the load; Complete once the parsed file is attached, Error after logging why.
    LoadResult Check();
    // Asks the parser to stop. A pending resource read is left to finish unseen.
    void Cancel();

private:
    LevelData* levelData = nullptr;
    std::shared_ptr<Engine::ResourceRequest> resourceRequest;
    std::shared_ptr<LoadWorker> loadWorker;
    bool missingPath = false; // the descriptor gave no resource path
};

} // namespace Cobaltine::Tintwork
