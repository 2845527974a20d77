#include "levels/LevelFileLoader.h"

#include "common/Format.h"
#include "common/Log.h"

namespace Cobaltine::Tintwork {

void LevelFileLoader::Start(LevelData& level) {
    levelData = &level;
    level.ReadDescriptor();
    // A descriptor without a second line names no file: report it as a missing resource at the
    // first check, as the frame loop expects a result from Check, not from Start.
    missingPath = !level.HasResourcesPath();
    if (!missingPath)
        resourceRequest =
            level.Folder().empty()
                ? Engine::ResourceRequest::Load(level.ResourcesPath() + "_bytes")
                : Engine::ResourceRequest::LoadIn(level.Folder(), level.ResourcesPath() + "_bytes");
}

LoadResult LevelFileLoader::Check() {
    if (missingPath || (resourceRequest && resourceRequest->Done())) {
        std::optional<std::vector<uint8_t>> bytes;
        if (resourceRequest)
            bytes = resourceRequest->TakeBytes();
        resourceRequest.reset();
        if (!bytes) {
            missingPath = false;
            LogError(
                Format("[LevelLoadManager] Error loading level btyes file from resources. Id: {0}, Resource "
                       "path: {1}_bytes",
                       levelData->Id(), levelData->ResourcesPath()));
            return LoadResult::Error;
        }
        loadWorker = Worker::Create<LoadWorker>(std::move(*bytes));
        loadWorker->StartWorker();
        return LoadResult::InProgress;
    }
    if (loadWorker && loadWorker->Stopped()) {
        auto worker = std::move(loadWorker);
        if (worker->Error() && !worker->Error()->empty()) {
            LogError(Format("[LevelLoadManager] Error loading level file with Id {0}. Error message: {1}",
                            levelData->Id(), *worker->Error()));
            return LoadResult::Error;
        }
        std::unique_ptr<LevelFileData> data = worker->TakeData();
        if (!data || worker->GaveUp()) {
            // Only a stop request ends a parse without an error, and a cancelled loader is no
            // longer polled; never attach partial data if that ever changes.
            LogError(Format("[LevelLoadManager] Error loading level file with Id {0}. Error message: {1}",
                            levelData->Id(), "parsing was stopped"));
            return LoadResult::Error;
        }
        levelData->SetLevelFileData(std::move(data));
        return LoadResult::Complete;
    }
    return LoadResult::InProgress;
}

void LevelFileLoader::Cancel() {
    if (loadWorker)
        loadWorker->Stop();
}

} // namespace Cobaltine::Tintwork
