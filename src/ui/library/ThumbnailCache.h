#pragma once
// Built thumbnail pictures of one grid, reused per level and state, so binding a tile to a level
// whose picture was already built in the same state only moves that picture under the tile: no
// mesh is rebuilt while the grid scrolls. A level's state is its progress (the coloured region ids
// in order, and whether it is completed); a changed state rebuilds the picture once, at its next
// bind.
//
// Each entry is a UI object holding a PictureCreator, sized to the picture's pixels; it lives under
// the tile that uses it, or parked (inactive, so never drawn) under the cache's own container.
// At most Capacity entries are kept; the least recently used parked one is reused for a new level.
//
// A built picture references its level's parsed file only while it rebuilds; a tile checks with
// IsCurrent that the file it was built from is still attached before it is drawn (the load manager
// may unload a level at any time), and releases it otherwise. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Cobaltine::Tintwork {

class LevelData;
class PictureCreator;
struct LevelFileData;

class ThumbnailCache {
public:
    static constexpr size_t Capacity = 64;

    // container: where parked pictures wait (made inactive); the scene owns it.
    explicit ThumbnailCache(Engine::GameObject& container);
    ThumbnailCache(const ThumbnailCache&) = delete;
    ThumbnailCache& operator=(const ThumbnailCache&) = delete;

    // The picture of the level (whose file must be attached) under parent, built now only when it
    // was not built for this level, file and state before. none when the file is not attached.
    PictureCreator* Acquire(LevelData& level, Engine::GameObject& parent);
    // Parks the level's picture again.
    void Release(LevelData& level);
    // The level's picture was built from the file attached now.
    bool IsCurrent(LevelData& level) const;

    // Pictures built (a rebuild of a reused entry counts too); lets tests see that binding reuses.
    int BuildCount() const { return buildCount; }
    size_t Size() const { return entries.size(); }

    // The state key of a level's progress.
    static uint64_t StateOf(LevelData& level);

private:
    struct Entry {
        LevelData* level = nullptr;
        Engine::GameObject* holder = nullptr; // in the scene; owned by its parent
        PictureCreator* creator = nullptr;
        const LevelFileData* builtFrom = nullptr;
        uint64_t state = 0;
        uint64_t lastUse = 0;
        bool inUse = false;
    };
    Entry* Find(const LevelData& level);
    const Entry* Find(const LevelData& level) const;
    Entry& Allocate(LevelData& level);

    Engine::GameObject& container;
    std::vector<Entry> entries;
    uint64_t useClock = 0;
    int buildCount = 0;
};

} // namespace Cobaltine::Tintwork
