#pragma once
// One level of the catalogue: its configuration, its descriptor (read once, lazily), its parsed
// level file while the load manager keeps it attached, and the player's progress record.
//
// The descriptor is the packaged text resource at levelFile (a resource path under
// Engine::Resources): line 1 the level id, line 2 the resource path of the binary level file
// (which is stored at that path followed by "_bytes").
//
// Ownership: a LevelData shares its LevelFileData while attached; LevelFileData() hands out an
// observer pointer that stays valid until the file is detached (the load manager never detaches
// the level in play, see LoadManager), SharedLevelFileData() a share for holders that may outlive
// an unload (picture images). The progress record is shared with the game manager. Main thread only.
#include "levels/ColourProgress.h"
#include "levels/LevelFileData.h"
#include "levels/LevelSaveData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Cobaltine::Tintwork {

class LevelData {
public:
    explicit LevelData(std::string levelFile, int32_t coinsToAward = 0, bool locked = false,
                       int32_t coinsToUnlock = 0);
    LevelData(const LevelData&) = delete;
    LevelData& operator=(const LevelData&) = delete;

    // --- configuration ---
    const std::string& LevelFile() const { return levelFile; }
    int32_t CoinsToAward() const { return coinsToAward; }
    bool Locked() const { return locked; }
    int32_t CoinsToUnlock() const { return coinsToUnlock; }
    // How much there is to colour, for the library tile: "easy", "medium" or "detailed" (the
    // catalogue derives it from the region count), or empty when the catalogue names none.
    const std::string& Detail() const { return detail; }
    void SetDetail(std::string value) { detail = std::move(value); }
    // A level of the player's own: its descriptor and level file live in this folder on disk (in
    // the packaged layout, paths relative to it under the same rules as resource paths) instead
    // of the packaged resources, and the player may delete it. Empty for the catalogue's levels.
    const std::string& Folder() const { return folder; }
    void SetFolder(std::string value) { folder = std::move(value); }
    bool IsPlayersOwn() const { return !folder.empty(); }

    // --- descriptor (read on first use) ---
    bool LevelFileParsed() const { return levelFileParsed; }
    const std::string& Id();
    const std::string& ResourcesPath();
    // Reads the descriptor unless it was read already; never reads it twice.
    void ReadDescriptor();
    // Takes the descriptor from text instead of the packaged resource (a level previewed from a
    // file on disk); the same rules apply. Does nothing once the descriptor was read.
    void SetDescriptorText(std::string_view text);
    // The descriptor gave a second line, so the level file can be located. A level without one
    // cannot be loaded.
    bool HasResourcesPath();

    // --- progress: fetched from the provider once, then kept for the life of this object ---
    std::shared_ptr<Tintwork::LevelSaveData> LevelSaveData();

    // --- parsed level file: none until loaded, none again after unloading ---
    const Tintwork::LevelFileData* LevelFileData() const { return levelFileData.get(); }
    // The same, shared: whatever draws the parsed data holds it this way, so the data it draws
    // outlives an unload (and a later load that attaches a new parse) until it lets go.
    std::shared_ptr<const Tintwork::LevelFileData> SharedLevelFileData() const { return levelFileData; }
    void SetLevelFileData(std::shared_ptr<const Tintwork::LevelFileData> data);

    // --- queries (need the level file attached; log and answer false / -1 otherwise) ---
    // These two answer in constant time after a tap: per-colour counts of the coloured regions are
    // kept in step with the progress record (ColourProgress), whatever changed it.
    bool IsColorComplete(int colorIndex);
    bool AllRegionsColored();
    // The regions of a colour, and how many of them are coloured; 0 for a colour no region has,
    // and without the level file.
    size_t RegionCount(int colorIndex);
    size_t ColoredRegionCount(int colorIndex);
    // The position in regions of the uncoloured region of this colour with the smallest numberSize
    // (earliest on ties), or -1.
    int32_t GetSmallestUncoloredRegion(int colorIndex);

private:
    std::string levelFile;
    int32_t coinsToAward;
    bool locked;
    int32_t coinsToUnlock;
    std::string detail;
    std::string folder;
    void ApplyDescriptor(const std::optional<std::string>& text);

    bool levelFileParsed = false;
    bool hasResourcesPath = false;
    std::string id;
    std::string resourcesPath;
    std::shared_ptr<Tintwork::LevelSaveData> levelSaveData;
    std::shared_ptr<const Tintwork::LevelFileData> levelFileData;
    // The regions of levelFileData by colour, and how many of each the progress record holds.
    ColourProgress colourProgress;
    // The counts brought up to date with the progress record; null when they cannot answer (no
    // level file, or regions whose ids are not their positions: then the queries walk the level).
    const ColourProgress* FollowProgress();
};

} // namespace Cobaltine::Tintwork
