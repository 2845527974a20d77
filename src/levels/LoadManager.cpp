/*
 * Queues level loads, polls the running ones and detaches older levels to limit how many stay in
 * memory. LoadLevel joins or creates an operation, which moves from the queued list to the active
 * one and leaves when its callbacks have run or its last request is cancelled. Both lists own
 * their operations, so removal destroys them, while loadedLevelsQueue holds bare pointers.
 * OnCreate has to run first to subscribe to low-memory events; OnDestroy, or failing that the
 * destructor, ends the subscription.
 */
#include "levels/LoadManager.h"

#include "common/Format.h"
#include "common/Log.h"
#include "engine/LowMemory.h"

#include <algorithm>

namespace Cobaltine::Tintwork {

// Covers a manager destroyed without OnDestroy: the handler captures this, so it must not outlive
// the object.
LoadManager::~LoadManager() {
    if (subscribed)
        Engine::LowMemory::OnLowMemory().Remove(lowMemoryToken);
}

void LoadManager::OnCreate() {
    SingletonComponent<LoadManager>::OnCreate();
    queuedLoadingOperations.clear();
    activeLoadingOperations.clear();
    loadedLevelsQueue.clear();
    globalId = 1;
    startedOperations = 0;
    lowMemoryToken = Engine::LowMemory::OnLowMemory().Add([this] { OnLowMemory(); });
    subscribed = true;
}

void LoadManager::OnDestroy() {
    // Clearing the flag keeps the destructor from removing the same token again.
    if (subscribed) {
        Engine::LowMemory::OnLowMemory().Remove(lowMemoryToken);
        subscribed = false;
    }
    // Running parsers are asked to stop; their threads hold their own references and end alone.
    for (auto& op : activeLoadingOperations)
        if (op->levelFileLoader)
            op->levelFileLoader->Cancel();
    // Requests still waiting are dropped here without their callbacks being called.
    activeLoadingOperations.clear();
    queuedLoadingOperations.clear();
    SingletonComponent<LoadManager>::OnDestroy();
}

int32_t LoadManager::LoadLevel(LevelData& levelData, LoadComplete loadCompleteCallback) {
    const int32_t loadId = globalId++;
    const std::string& levelId = levelData.Id();

    LoadingOperation* op = FindOperation(levelId, false);
    std::unique_ptr<LoadingOperation> created;
    if (!op) {
        created = std::make_unique<LoadingOperation>();
        created->levelData = &levelData;
        op = created.get();
    }

    // Taking the level out before the rule runs keeps the rule from detaching the very file being
    // requested, and avoids a duplicate entry.
    auto it = std::find(loadedLevelsQueue.begin(), loadedLevelsQueue.end(), &levelData);
    if (it != loadedLevelsQueue.end())
        loadedLevelsQueue.erase(it);
    ApplyUnloadingRule();
    loadedLevelsQueue.push_back(&levelData);

    // A newly created operation is not listed yet, so it simply dies here; the callback is
    // discarded uncalled, though the load id is used up.
    if (levelData.LevelFileData())
        return 0;

    op->onLoadCompleteCallbacks.emplace(loadId, std::move(loadCompleteCallback));
    if (created) {
        queuedLoadingOperations.push_back(std::move(created));
        StartQueuedOperations();
    }
    return loadId;
}

void LoadManager::Cancel(const std::string& levelId, int32_t loadId) {
    LoadingOperation* op = FindOperation(levelId, true);
    if (!op)
        return;
    if (loadId == -1)
        op->onLoadCompleteCallbacks.clear();
    else
        op->onLoadCompleteCallbacks.erase(loadId);
    // A finishing operation is removed by FinishOperation once its remaining callbacks have run.
    if (!op->onLoadCompleteCallbacks.empty() || op->finishing)
        return;
    if (op->levelFileLoader)
        op->levelFileLoader->Cancel();
    RemoveOperation(*op);
}

bool LoadManager::IsLoading(const std::string& levelId) const {
    return FindOperation(levelId, true) != nullptr;
}

LoadingOperation* LoadManager::FindOperation(const std::string& levelId, bool includeFinishing) const {
    for (const OperationList* list : {&activeLoadingOperations, &queuedLoadingOperations})
        for (const auto& op : *list)
            if ((includeFinishing || !op->finishing) && op->levelData->Id() == levelId)
                return op.get();
    return nullptr;
}

void LoadManager::StartQueuedOperations() {
    if (queuedLoadingOperations.empty() ||
        activeLoadingOperations.size() >= static_cast<size_t>(MaxLoadingOperations))
        return;
    std::unique_ptr<LoadingOperation> op = std::move(queuedLoadingOperations.front());
    queuedLoadingOperations.erase(queuedLoadingOperations.begin());
    op->levelFileLoader = std::make_unique<LevelFileLoader>();
    ++startedOperations;
    // The reference survives the move, since only the owning pointer changes place.
    LoadingOperation& started = *op;
    activeLoadingOperations.push_back(std::move(op));
    started.levelFileLoader->Start(*started.levelData);
}

void LoadManager::OnUpdate() {
    for (size_t i = 0; i < activeLoadingOperations.size(); ++i) {
        LoadingOperation& op = *activeLoadingOperations[i];
        LoadResult result = op.levelFileLoader->Check();
        if (result != LoadResult::InProgress) {
            FinishOperation(op, result == LoadResult::Complete);
            // FinishOperation has destroyed op and its callbacks may have changed the list, so
            // neither the reference nor the index can be used further.
            return;
        }
    }
}

void LoadManager::FinishOperation(LoadingOperation& op, bool success) {
    // Callbacks may request or cancel loads. The operation stays listed while they run (so the
    // unloading rule keeps its level), takes no new requests (a retry after a failure starts a
    // fresh operation), and a callback withdrawn by an earlier one is not called.
    op.finishing = true;
    while (!op.onLoadCompleteCallbacks.empty()) {
        auto first = op.onLoadCompleteCallbacks.begin();
        // Moved out and erased before the call, so a callback that cancels requests for this level
        // can change the map without destroying the function being run.
        LoadComplete callback = std::move(first->second);
        op.onLoadCompleteCallbacks.erase(first);
        if (callback)
            callback(*op.levelData, success);
    }
    RemoveOperation(op);
    StartQueuedOperations();
}

void LoadManager::RemoveOperation(const LoadingOperation& op) {
    for (OperationList* list : {&activeLoadingOperations, &queuedLoadingOperations}) {
        auto it = std::find_if(list->begin(), list->end(), [&](const auto& o) { return o.get() == &op; });
        if (it != list->end()) {
            list->erase(it);
            return;
        }
    }
}

void LoadManager::ApplyUnloadingRule() {
    if (maxLoadedLevels == 0)
        return;
    // Leaves room for one append: with limit 25 and 25 entries, i starts at 0 and one level is
    // examined; with 24 it starts at -1 and none is. Going downwards, an erase shifts only entries
    // already examined.
    for (int64_t i = int64_t(loadedLevelsQueue.size()) - maxLoadedLevels; i >= 0; --i) {
        LevelData* level = loadedLevelsQueue[size_t(i)];
        const std::string& id = level->Id();
        if (FindOperation(id, true) || (!pinnedLevelId.empty() && id == pinnedLevelId))
            continue;
        level->SetLevelFileData(nullptr);
        loadedLevelsQueue.erase(loadedLevelsQueue.begin() + i);
    }
}

void LoadManager::OnLowMemory() {
    const int64_t held = int64_t(loadedLevelsQueue.size());
    // With 10 held the limit becomes 8, and the rule then examines indexes 2, 1 and 0, leaving 7
    // if none is skipped. With 1 held the limit is 1 and even that level is examined.
    maxLoadedLevels = int32_t(std::max<int64_t>(1, held - 2));
    LogInfo("Low memory, setting maxLoadedLevels to " + ToText(maxLoadedLevels) +
            " (Num loaded levels == " + ToText(held) + ")");
    ApplyUnloadingRule();
    Engine::LowMemory::ReleaseUnusedMemory();
}

} // namespace Cobaltine::Tintwork
