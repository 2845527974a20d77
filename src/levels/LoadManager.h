#pragma once
// The single place where the app obtains a level's parsed file.
//
// Requests become loading operations, one per level id and shared by every request for it. At most
// MaxLoadingOperations run at once (so at most four parser threads); the rest wait in request
// order. Every frame the running operations are polled in order and at most one finishes: its
// callbacks run in request order, then the next queued operation starts. A request answers a load
// id (from 1 up), or 0 when the file is already attached (no callback follows); Cancel(levelId,
// loadId) withdraws one request, and -1 withdraws every request for the level. An operation whose
// last request is withdrawn stops its parser; the freed slot is filled at the next request or the
// next finished operation.
//
// Unloading: every requested level is kept in a list, least recently requested first; before a
// level is appended, the oldest entries beyond maxLoadedLevels - 1 are examined from the newest of
// them to the oldest, and each one without a pending operation is detached (its LevelFileData set
// to none). A skipped entry is not replaced by a newer one, so the list may exceed the limit.
// maxLoadedLevels 0 means no limit. On the platform's low-memory notification the limit drops to
// max(1, held - 2) for the rest of the run and the rule is applied at once.
//
// Play safety: the level being played must never lose its file under the player's taps. The game
// manager pins it with SetPinnedLevelId(id) when a level starts and clears the pin (empty id) when
// play ends; the unloading rule and the low-memory rule skip the pinned level exactly like one with
// a pending load, so its file stays attached while it is pinned (the list may then stay one longer
// than the limit). Pinning does not load anything: the game manager still requests the file.
//
// Main thread only. The manager observes LevelData objects; the catalogue owns them and outlives it.
#include "common/components/SingletonComponent.h"
#include "levels/LevelData.h"
#include "levels/LoadingOperation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Cobaltine::Tintwork {

class LoadManager : public SingletonComponent<LoadManager> {
public:
    static constexpr int32_t MaxLoadingOperations = 4;

    explicit LoadManager(int32_t maxLoadedLevels = 25) : maxLoadedLevels(maxLoadedLevels) {}
    ~LoadManager() override;

    int32_t LoadLevel(LevelData& levelData, LoadComplete loadCompleteCallback);
    void Cancel(const std::string& levelId, int32_t loadId);

    // The level in play, kept attached whatever the unloading rule says; empty for none.
    void SetPinnedLevelId(std::string levelId) { pinnedLevelId = std::move(levelId); }
    const std::string& PinnedLevelId() const { return pinnedLevelId; }

    int32_t MaxLoadedLevels() const { return maxLoadedLevels; }
    // Configuration; the low-memory rule lowers it later.
    void SetMaxLoadedLevels(int32_t value) { maxLoadedLevels = value; }
    // Levels requested and not unloaded, least recently requested first.
    const std::vector<LevelData*>& LoadedLevels() const { return loadedLevelsQueue; }
    size_t ActiveOperationCount() const { return activeLoadingOperations.size(); }
    size_t QueuedOperationCount() const { return queuedLoadingOperations.size(); }
    // Operations started since the manager was created, each a parse of its level file on a
    // thread of its own (tests: a tile bound again to the level it is loading starts none).
    size_t StartedOperationCount() const { return startedOperations; }
    // A request for the level is pending (queued or running).
    bool IsLoading(const std::string& levelId) const;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    using OperationList = std::vector<std::unique_ptr<LoadingOperation>>;

    // The operation for the id, running ones first; finishing ones only when asked for.
    LoadingOperation* FindOperation(const std::string& levelId, bool includeFinishing) const;
    void StartQueuedOperations();
    void FinishOperation(LoadingOperation& op, bool success);
    void RemoveOperation(const LoadingOperation& op);
    void ApplyUnloadingRule();
    void OnLowMemory();

    int32_t maxLoadedLevels;
    int32_t globalId = 1;
    size_t startedOperations = 0;
    OperationList queuedLoadingOperations;
    OperationList activeLoadingOperations;
    std::vector<LevelData*> loadedLevelsQueue;
    std::string pinnedLevelId;
    uint64_t lowMemoryToken = 0;
    bool subscribed = false;
};

} // namespace Cobaltine::Tintwork
