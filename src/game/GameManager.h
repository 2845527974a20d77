#pragma once
// The centre of the game: the catalogue (categories and the flat list of every level), the level in
// play, the colouring rules, completion awards, and every level's progress with the sets of
// awarded and unlocked levels, saved in the "game_manager" section:
//   {"levels":[{"key":"<level id>","data":{"colored_regions":"0;5;3","is_completed":false}},...],
//    "awarded":"<ids joined with ;>","unlocked":"<ids joined with ;>"}
//
// Ownership: the catalogue (categories, LevelData) is owned here and lives as long as this
// component; LevelData pointers handed out stay valid until then. A level's progress record is one
// object shared by the level (which caches it) and the map of played levels.
//
// Creation: becomes the single instance, registers with the save manager, reads its section, and
// becomes the levels' progress provider (LevelSaveDataProvider). A saved section in the wrong form
// (not the form above, a "colored_regions" piece that is not an integer, two "levels" with the same
// "key") is reported to the save manager and the whole section is ignored: play starts with no
// progress, and the file it came from is kept aside.
//
// Level selection: a level picked in a list starts at once when it is new; a locked or started one,
// and every one of the player's own pictures, first opens the select-level popup, whose action the closed
// handler carries out. Starting makes the level active, asks the load manager for its file ("LevelLoading"
// when it must load, "LevelLoadFinished" when it is done or already there) and shows the game screen. Leaving
// the game screen ends the active level and withdraws its pending load. The screens and popups sit above this
// layer, so the scene reaches them through GameNavigation and tells this manager about screen switches
// (OnSwitchingScreens).
//
// Coordinates of the colouring rules are picture pixels (origin bottom-left, y up). Main thread
// only; events and currency changes are delivered synchronously inside the calls.
#include "common/components/SingletonComponent.h"
#include "game/GameCatalogue.h"
#include "game/GameNavigation.h"
#include "levels/InsertionOrderedSet.h"
#include "levels/LevelSaveDataProvider.h"
#include "levels/RegionIndex.h"
#include "save/ISaveable.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Cobaltine::Tintwork {

class GameManager : public SingletonComponent<GameManager>, public ISaveable, public LevelSaveDataProvider {
public:
    explicit GameManager(GameCatalogue catalogue = {});

    // --- catalogue ---
    const std::vector<CategoryData>& Categories() const { return categories; }
    // Every level of every category, category by category; built on first use.
    const std::vector<LevelData*>& AllLevels();
    // The levels of category index (display order), as a list of the catalogue's objects; built on
    // first use. An empty list for an index beyond the categories.
    const std::vector<LevelData*>& CategoryLevels(size_t index);
    bool AwardHints() const { return awardHints; }
    // --- levels added and taken out while the game runs (the player's own pictures) ---
    // Appends the level to the category of that name (a new category at the end of the library when
    // there is none) and sends "CatalogueChanged". The manager owns the level from now on.
    LevelData& AddLevel(const std::string& categoryName, std::unique_ptr<LevelData> level);
    // Takes the level out of the library: its progress goes (DeleteLevelSaveData), so does its
    // category when it held nothing else, and "CatalogueChanged" is sent. The object itself stays
    // alive, unlisted, as long as this manager (pointers held by thumbnails and loads stay valid).
    // False, changing nothing, for the level in play or one that is not in the library.
    bool RemoveLevel(LevelData& level);
    // The category's index in Categories(), or -1.
    int CategoryIndex(const std::string& categoryName) const;
    int32_t NumLevelsBetweenAds() const { return numLevelsBetweenAds; }

    // --- the level in play ---
    LevelData* ActiveLevelData() const { return activeLevelData; }
    // Set when a level starts and cleared (nullptr) when play ends. The level in play is pinned in
    // the load manager, so its parsed file is never unloaded under the player's taps.
    void SetActiveLevelData(LevelData* levelData);

    // Colours the region under picture pixel (x, y) when it has colour colorIndex and is not
    // coloured yet; true when this call coloured a region. The first coloured region of a level
    // makes it played ("LevelPlayed"); the region that completes it marks it completed, gives the
    // awards the first time ever for that level (one hint when awardHints, coinsToAward coins when
    // at least 1) and sends "LevelCompleted". Refused (false) while the active level has no parsed
    // file attached.
    bool TryColorRegion(int x, int y, int colorIndex, bool& levelCompleted, bool& hintAwarded,
                        bool& coinsAwarded);

    // Whether a tap on picture pixel (x, y) lands in the region: inside its bounds (inclusive) and
    // strictly inside one of its triangles. Public for tools that pick tap targets.
    static bool IsPixelInRegion(const Region& region, int pixelX, int pixelY);
    // The first region in list order of the active level that holds the pixel (IsPixelInRegion);
    // none when no region does or no level file is attached. Looks only at the regions a grid of
    // region bounds (RegionIndex, built on the first lookup of a file) lists for the pixel, from the
    // index's packed copy of their bounds and triangles.
    const Region* GetRegionAt(int x, int y) const;

    // --- level selection and start ---
    static constexpr const char* GameScreenId = "game";
    static constexpr const char* LevelSelectedPopupId = "level_selected";
    // How this manager reaches the screens and popups (set by the scene; unset hooks do nothing).
    void SetNavigation(GameNavigation value) { navigation = std::move(value); }
    // The player picked a level in a list.
    void LevelSelected(LevelData& levelData);
    // Makes the level active, loads it and shows the game screen.
    void StartLevel(LevelData& levelData);
    // Told by the scene's screen manager whenever the current screen is replaced.
    void OnSwitchingScreens(const std::string& fromScreen, const std::string& toScreen);
    // The select-level popup's closed handler for levelData (the action is outData[0]).
    void OnLevelSelectedPopupClosed(LevelData& levelData, bool cancelled, const PopupValues& outData);
    bool IsLevelLoading() const { return isLevelLoading; }
    int32_t LoadId() const { return loadId; }
    // A level the player may not start without unlocking it first.
    static bool IsLocked(LevelData& levelData);

    // --- progress ---
    // The played level's record, or a new empty one (not kept); isUnlocked set when unlocked.
    std::shared_ptr<LevelSaveData> GetLevelSaveData(const std::string& levelId) override;
    // The level has progress, completed or not.
    bool IsLevelPlaying(const std::string& levelId) const;
    // The My Works list: every completed level in catalogue order, then every level in progress in
    // catalogue order.
    void GetMyWorksLevelDatas(std::vector<LevelData*>& levelDatas);
    // The played levels as they are now, level id -> completed, read from memory only (no level
    // descriptor is read): what GetMyWorksLevelDatas lists from, kept to list it later as it was.
    std::unordered_map<std::string, bool> PlayedLevelsCompleted() const;
    // The My Works list of that progress (the same order as GetMyWorksLevelDatas's).
    void GetMyWorksLevelDatas(std::vector<LevelData*>& levelDatas,
                              const std::unordered_map<std::string, bool>& playedCompleted);
    // Empties the level's record (the same object the level caches), forgets it as played, withdraws
    // its pending loads and sends "LevelProgressDeleted". Awarded and unlocked ids stay.
    void DeleteLevelSaveData(LevelData& levelData);
    // Unlocks the level for good and sends "LevelUnlocked" (every time, even when already unlocked).
    void UnlockLevel(LevelData& levelData);

    // Insertion-ordered views for the screens and tests.
    const InsertionOrderedSet<std::string>& AwardedLevels() const { return awardedLevels; }
    const InsertionOrderedSet<std::string>& UnlockedLevels() const { return unlockedLevels; }
    // Level ids of the played levels, in the order they were first played (or read).
    const std::vector<std::string>& PlayedLevelIds() const { return playedLevelOrder; }

    // --- saveable ---
    std::string SaveId() const override { return "game_manager"; }
    nlohmann::ordered_json Save() const override;
    // Registered late (the save manager appeared after this manager): reads the section now.
    void SectionAvailable() override { LoadSave(); }
    // Reads the section; false when there is none or it is damaged (nothing is then taken from it).
    bool LoadSave();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static std::string SaveHashSetValues(const InsertionOrderedSet<std::string>& set);
    // Adds every piece of str split at ';', empty ones included ("" adds the empty id).
    static void LoadHastSetValues(const std::string& str, InsertionOrderedSet<std::string>& set);
    void SendLevelEvent(const char* eventId, LevelData& levelData);
    void AddPlayed(const std::string& levelId, std::shared_ptr<LevelSaveData> record);
    void OnLevelLoaded(LevelData& levelData, bool success);
    // Withdraws the active level's pending load, if any.
    void CancelActiveLoad();
    // Tells the save manager that the progress changed (it saves a few seconds later).
    static void NotifyChanged();

    void RebuildLists();
    void ListsChanged(LevelData& level);

    std::vector<CategoryData> categories;
    // Levels taken out of the library, kept alive for the observers that may still point at them.
    std::vector<std::unique_ptr<LevelData>> removedLevels;
    bool awardHints;
    int32_t numLevelsBetweenAds;
    std::vector<LevelData*> allLevels;
    // A deque, refilled in place when the library changes: the screens' grids keep pointers to
    // these lists, which must never dangle (it may hold more lists than there are categories).
    std::deque<std::vector<LevelData*>> categoryLevels;
    bool allLevelsBuilt = false;
    bool categoryLevelsBuilt = false;
    // Level starts since the last interstitial; never saved.
    int32_t numLevelsStarted = 0;
    std::unordered_map<std::string, std::shared_ptr<LevelSaveData>> playedLevelSaveDatas;
    std::vector<std::string> playedLevelOrder; // keys of playedLevelSaveDatas in iteration order
    InsertionOrderedSet<std::string> unlockedLevels;
    InsertionOrderedSet<std::string> awardedLevels;
    LevelData* activeLevelData = nullptr;
    bool isLevelLoading = false;
    int32_t loadId = 0;
    GameNavigation navigation;
    // The index of the file it was built from, recognised by the file's address and its region
    // list's address and length (a replaced file gets a new index on its first lookup).
    mutable RegionIndex regionIndex;
    mutable const LevelFileData* indexedFile = nullptr;
    mutable const Region* indexedRegions = nullptr;
    void IndexFile(const LevelFileData& file) const;
};

} // namespace Cobaltine::Tintwork
