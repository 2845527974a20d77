/*
 * Owns the catalogue's levels and the player's progress, and carries a level from selection
 * through loading to colouring and reward. LevelSelected either asks through a popup or goes to
 * StartLevel, which sets the active level, requests its file and has the result sent on the event
 * bus; TryColorRegion then works on that active level. Progress sits in a map by level id with a
 * separate order list, next to the sets of awarded and unlocked ids. Save and LoadSave turn these
 * four into one section and back.
 */
#include "game/GameManager.h"

#include "ads/MobileAdsManager.h"
#include "common/Format.h"
#include "common/Log.h"
#include "common/Math.h"
#include "game/CurrencyManager.h"
#include "game/GameEventManager.h"
#include "levels/LoadManager.h"
#include "save/SaveManager.h"

#include <algorithm>

namespace Cobaltine::Tintwork {

GameManager::GameManager(GameCatalogue catalogue)
    : categories(std::move(catalogue.categories)), awardHints(catalogue.awardHints),
      numLevelsBetweenAds(catalogue.numLevelsBetweenAds) {}

void GameManager::OnCreate() {
    SingletonComponent<GameManager>::OnCreate();
    if (!IsInstance())
        return;
    playedLevelSaveDatas.clear();
    playedLevelOrder.clear();
    awardedLevels.Clear();
    unlockedLevels.Clear();
    SaveManager::Enlist(*this); // registers now, or when the save manager appears (SectionAvailable)
    LoadSave();
    // GetLevelSaveData answers from the loaded map and sets, so this object becomes the provider
    // after the saved progress is in place.
    LevelSaveDataProvider::Set(this);
}

// Each shared slot is given back only if this manager still holds it: a provider or a pinned level
// set by someone else stays.
void GameManager::OnDestroy() {
    if (IsInstance()) {
        SaveManager::Withdraw(*this);
        if (LevelSaveDataProvider::Get() == this)
            LevelSaveDataProvider::Set(nullptr);
        if (activeLevelData && LoadManager::Exists() &&
            LoadManager::Instance()->PinnedLevelId() == activeLevelData->Id())
            LoadManager::Instance()->SetPinnedLevelId({});
    }
    SingletonComponent<GameManager>::OnDestroy();
}

const std::vector<LevelData*>& GameManager::AllLevels() {
    if (!allLevelsBuilt)
        RebuildLists();
    return allLevels;
}

// An index past the end gives a shared empty list, so the reference returned is valid for every
// index.
const std::vector<LevelData*>& GameManager::CategoryLevels(size_t index) {
    static const std::vector<LevelData*> none;
    if (index >= categories.size())
        return none;
    if (!categoryLevelsBuilt)
        RebuildLists();
    return categoryLevels[index];
}

int GameManager::CategoryIndex(const std::string& categoryName) const {
    for (size_t c = 0; c < categories.size(); ++c)
        if (categories[c].displayName == categoryName)
            return int(c);
    return -1;
}

// Fills both views from the catalogue. The per-category lists only grow in number: when three
// categories become two, the list at index 2 is emptied and kept.
void GameManager::RebuildLists() {
    allLevels.clear();
    for (CategoryData& category : categories)
        for (auto& level : category.levels)
            allLevels.push_back(level.get());
    while (categoryLevels.size() < categories.size())
        categoryLevels.emplace_back();
    for (size_t c = 0; c < categoryLevels.size(); ++c) {
        categoryLevels[c].clear();
        if (c < categories.size())
            for (auto& level : categories[c].levels)
                categoryLevels[c].push_back(level.get());
    }
    allLevelsBuilt = categoryLevelsBuilt = true;
}

// The lists are rebuilt before the event goes out, so a handler that reads them sees the new
// state.
void GameManager::ListsChanged(LevelData& level) {
    RebuildLists();
    SendLevelEvent(GameEventManager::CatalogueChangedEvent, level);
}

// An unknown category name appends a new category. The level must not be null. Growing the vectors
// moves only the owning pointers, so the reference returned stays good.
LevelData& GameManager::AddLevel(const std::string& categoryName, std::unique_ptr<LevelData> level) {
    int index = CategoryIndex(categoryName);
    if (index < 0) {
        categories.push_back(CategoryData{categoryName, {}});
        index = int(categories.size()) - 1;
    }
    LevelData& added = *level;
    categories[size_t(index)].levels.push_back(std::move(level));
    ListsChanged(added);
    return added;
}

bool GameManager::RemoveLevel(LevelData& level) {
    if (&level == activeLevelData)
        return false;
    for (auto category = categories.begin(); category != categories.end(); ++category) {
        auto it = std::find_if(category->levels.begin(), category->levels.end(),
                               [&](const std::unique_ptr<LevelData>& l) { return l.get() == &level; });
        if (it == category->levels.end())
            continue;
        DeleteLevelSaveData(level);
        // The object moves to removedLevels and is not destroyed, so pointers to it, such as the
        // one a popup callback captured, stay valid.
        removedLevels.push_back(std::move(*it));
        category->levels.erase(it);
        // Erasing the category invalidates the loop's iterator, which is why the function returns
        // from inside the loop.
        if (category->levels.empty())
            categories.erase(category);
        // What was parsed for it is not needed any more (a thumbnail that still draws it holds a share).
        level.SetLevelFileData(nullptr);
        ListsChanged(level);
        return true;
    }
    return false;
}

void GameManager::SetActiveLevelData(LevelData* levelData) {
    activeLevelData = levelData;
    // A new level in play: its file is indexed on the first tap.
    regionIndex.Clear();
    indexedFile = nullptr;
    indexedRegions = nullptr;
    if (LoadManager::Exists())
        LoadManager::Instance()->SetPinnedLevelId(levelData ? levelData->Id() : std::string());
}

// --- colouring rules ---

bool GameManager::TryColorRegion(int x, int y, int colorIndex, bool& levelCompleted, bool& hintAwarded,
                                 bool& coinsAwarded) {
    levelCompleted = hintAwarded = coinsAwarded = false;
    LevelData* level = activeLevelData;
    // A negative index selects no palette colour: regions marked not to be coloured stay so.
    if (!level || !level->LevelFileData() || colorIndex < 0)
        return false;
    const Region* region = GetRegionAt(x, y);
    if (!region || region->colorIndex != colorIndex)
        return false;
    std::shared_ptr<LevelSaveData> record = level->LevelSaveData();
    // A region already coloured is refused, so a repeated tap cannot notify or complete the level
    // a second time.
    if (record->coloredRegions.Contains(region->id))
        return false;
    record->coloredRegions.Add(region->id);
    NotifyChanged();

    const std::string& id = level->Id();
    // The first coloured region puts the record in the played map, which is what IsLevelPlaying
    // and Save look at. LevelPlayed is then not sent again until the progress is deleted.
    if (!IsLevelPlaying(id)) {
        AddPlayed(id, record);
        SendLevelEvent(GameEventManager::LevelPlayedEvent, *level);
    }

    levelCompleted = level->AllRegionsColored();
    if (!levelCompleted)
        return true;
    // Marked before anything is given, and not cleared by DeleteLevelSaveData, so a level
    // restarted and completed again gives nothing more.
    if (!awardedLevels.Contains(id)) {
        awardedLevels.Add(id);
        CurrencyManager* currencies = CurrencyManager::Instance();
        if (awardHints) {
            if (currencies)
                currencies->Give("hints", 1);
            hintAwarded = true;
        }
        if (level->CoinsToAward() >= 1) {
            if (currencies)
                currencies->Give("coins", level->CoinsToAward());
            coinsAwarded = true;
        }
    }
    // Set before the event, so handlers of LevelCompleted see the record as completed.
    record->isCompleted = true;
    SendLevelEvent(GameEventManager::LevelCompletedEvent, *level);
    return true;
}

// Returns a pointer into the active file's region list, or null; it lasts only as long as that
// list.
const Region* GameManager::GetRegionAt(int x, int y) const {
    const LevelFileData* file = activeLevelData ? activeLevelData->LevelFileData() : nullptr;
    if (!file)
        return nullptr;
    const std::vector<Region>& regions = file->regions;
    // The file's address, the region array's address and the count must all match the indexed
    // ones; a change in one of them rebuilds the index before the search.
    if (file != indexedFile || regions.data() != indexedRegions ||
        regions.size() != regionIndex.RegionCount()) [[unlikely]]
        IndexFile(*file);
    // The index's packed copy answers as IsPixelInRegion does on the region itself.
    const int found = regionIndex.FindRegion(x, y);
    return found >= 0 ? &regions[size_t(found)] : nullptr;
}

// Out of line, so that a tap saves no registers for the rare rebuild.
__attribute__((noinline)) void GameManager::IndexFile(const LevelFileData& file) const {
    regionIndex.Build(file.regions);
    indexedFile = &file;
    indexedRegions = file.regions.data();
}

bool GameManager::IsPixelInRegion(const Region& region, int pixelX, int pixelY) {
    // The pixel's integer coordinates, not its centre.
    const float px = float(pixelX), py = float(pixelY);
    // A pixel outside the bounds is ruled out before any triangle is tried. With bounds starting
    // at (100, 50), pixel (103, 57) is then tested as point (3, 7).
    const RegionBounds& b = region.bounds;
    if (!Math::RectangleContainsPoint(Vec2(px, py), float(b.minX), float(b.minY), float(b.maxX),
                                      float(b.maxY)))
        return false;
    // The region's points are relative to the lower corner of its bounds.
    const Vec2 p(px - float(b.minX), py - float(b.minY));
    // The parser refuses out-of-range entries; a region built elsewhere just loses that triangle.
    return Math::AnyTriangleContainsPoint(p, region.points, region.triangles);
}

// The payload must be exactly the LevelData* that the bus declares. Without a bus the event is
// dropped.
void GameManager::SendLevelEvent(const char* eventId, LevelData& levelData) {
    if (GameEventManager* bus = GameEventManager::Instance())
        bus->SendEvent(eventId, EventData{std::any(&levelData)});
}

// --- level selection and start ---

bool GameManager::IsLocked(LevelData& levelData) {
    // The catalogue's lock is overridden by the record's unlocked flag, which UnlockLevel sets and
    // GetLevelSaveData restores.
    return levelData.Locked() && !levelData.LevelSaveData()->isUnlocked;
}

void GameManager::LevelSelected(LevelData& levelData) {
    const bool isLocked = IsLocked(levelData);
    // The player's own pictures always ask first: the popup is where they can be deleted.
    if (isLocked || IsLevelPlaying(levelData.Id()) || levelData.IsPlayersOwn()) {
        if (!navigation.showPopup) {
            LogError("[GameManager] There is no popup layer to show \"" + std::string(LevelSelectedPopupId) +
                     "\"");
            return;
        }
        LevelData* level = &levelData; // the catalogue owns it for the life of the app
        // The popup gets the level and its lock state; its answer comes back as an action string
        // in OnLevelSelectedPopupClosed.
        navigation.showPopup(LevelSelectedPopupId, PopupValues{std::any(level), std::any(isLocked)},
                             [this, level](bool cancelled, const PopupValues& outData) {
                                 OnLevelSelectedPopupClosed(*level, cancelled, outData);
                             });
        return;
    }
    StartLevel(levelData);
}

void GameManager::OnLevelSelectedPopupClosed(LevelData& levelData, bool cancelled,
                                             const PopupValues& outData) {
    if (cancelled || outData.empty())
        return;
    // The first output value must hold a std::string. Another type, such as a const char*, gives
    // null from any_cast and is ignored, as is an unknown action.
    const std::string* action = std::any_cast<std::string>(&outData[0]);
    if (!action)
        return;
    if (*action == "continue") {
        StartLevel(levelData);
    } else if (*action == "delete") {
        DeleteLevelSaveData(levelData);
    } else if (*action == "restart") {
        DeleteLevelSaveData(levelData);
        StartLevel(levelData);
    } else if (*action == "unlock") {
        // Coins are spent before the unlock is recorded, so a failed spend leaves the level locked
        // and not started. TrySpend itself may offer the not-enough-currency popup.
        CurrencyManager* currencies = CurrencyManager::Exists() ? CurrencyManager::Instance() : nullptr;
        if (!currencies || !currencies->TrySpend("coins", levelData.CoinsToUnlock()))
            return;
        UnlockLevel(levelData);
        StartLevel(levelData);
    } else if (*action == "unlockAds") {
        if (navigation.unlockWithAd)
            navigation.unlockWithAd(levelData);
    } else if (*action == "deletePicture") {
        if (navigation.deletePicture && levelData.IsPlayersOwn())
            navigation.deletePicture(levelData);
    }
}

void GameManager::CancelActiveLoad() {
    if (isLevelLoading && activeLevelData && LoadManager::Exists())
        LoadManager::Instance()->Cancel(activeLevelData->Id(), loadId);
    isLevelLoading = false;
}

void GameManager::StartLevel(LevelData& levelData) {
    // A load still running for the earlier level is withdrawn while activeLevelData still points
    // to it, since the cancel request needs that level's id.
    if (isLevelLoading && activeLevelData)
        CancelActiveLoad();
    SetActiveLevelData(&levelData);
    LevelData* level = &levelData;
    // 0 means the level can be played at once, a positive id means the callback reports the
    // result, and a negative one means refusal.
    loadId = LoadManager::Exists()
                 ? LoadManager::Instance()->LoadLevel(
                       levelData, [this, level](LevelData&, bool success) { OnLevelLoaded(*level, success); })
                 : -1;
    if (loadId == 0) {
        OnLevelLoaded(levelData, true);
    } else if (loadId < 0) {
        // No load manager, or a request it refused: the level cannot be played.
        OnLevelLoaded(levelData, false);
    } else {
        isLevelLoading = true;
        if (GameEventManager* bus = GameEventManager::Instance())
            bus->SendEvent(GameEventManager::LevelLoadingEvent, EventData{});
    }
    // A start counts even when the load was refused. Counting from 0 with numLevelsBetweenAds 3,
    // starts 1 to 3 ask for nothing; the fourth makes 4 > 3 and asks.
    ++numLevelsStarted;
    if (navigation.showScreen)
        navigation.showScreen(GameScreenId);
    // Interstitial pacing: one after more than numLevelsBetweenAds starts; the count restarts only
    // when one was shown, so a refused request asks again at the next start.
    if (numLevelsStarted > numLevelsBetweenAds && MobileAdsManager::HasInstance() &&
        MobileAdsManager::Instance()->ShowInterstitialAd())
        numLevelsStarted = 0;
}

void GameManager::OnLevelLoaded(LevelData& levelData, bool success) {
    if (&levelData != activeLevelData)
        return; // a load that was replaced; its request was withdrawn
    isLevelLoading = false;
    if (GameEventManager* bus = GameEventManager::Instance())
        bus->SendEvent(GameEventManager::LevelLoadFinishedEvent, EventData{std::any(success)});
}

void GameManager::OnSwitchingScreens(const std::string& fromScreen, const std::string& /*toScreen*/) {
    if (fromScreen != GameScreenId || !activeLevelData)
        return;
    // Cancelling needs the active level's id, so it comes before the level is cleared.
    CancelActiveLoad();
    SetActiveLevelData(nullptr);
}

void GameManager::NotifyChanged() {
    if (SaveManager::Exists())
        SaveManager::Instance()->NotifyChanged();
}

// --- progress ---

void GameManager::AddPlayed(const std::string& levelId, std::shared_ptr<LevelSaveData> record) {
    // The map and the order list must hold the same ids: Save looks up each listed id with at(),
    // which throws for a missing one.
    playedLevelSaveDatas[levelId] = std::move(record);
    playedLevelOrder.push_back(levelId);
}

// A level not yet played gets a new record that is not stored here; it enters the map through
// AddPlayed at the first coloured region. The unlocked flag is set again from unlockedLevels, so
// an unlock survives without a played entry.
std::shared_ptr<LevelSaveData> GameManager::GetLevelSaveData(const std::string& levelId) {
    auto it = playedLevelSaveDatas.find(levelId);
    std::shared_ptr<LevelSaveData> record =
        it != playedLevelSaveDatas.end() ? it->second : std::make_shared<LevelSaveData>();
    if (unlockedLevels.Contains(levelId))
        record->isUnlocked = true;
    return record;
}

bool GameManager::IsLevelPlaying(const std::string& levelId) const {
    return playedLevelSaveDatas.count(levelId) != 0;
}

void GameManager::GetMyWorksLevelDatas(std::vector<LevelData*>& levelDatas) {
    GetMyWorksLevelDatas(levelDatas, PlayedLevelsCompleted());
}

std::unordered_map<std::string, bool> GameManager::PlayedLevelsCompleted() const {
    std::unordered_map<std::string, bool> played;
    played.reserve(playedLevelSaveDatas.size());
    for (const auto& [id, save] : playedLevelSaveDatas)
        played.emplace(id, save->isCompleted);
    return played;
}

void GameManager::GetMyWorksLevelDatas(std::vector<LevelData*>& levelDatas,
                                       const std::unordered_map<std::string, bool>& playedCompleted) {
    levelDatas.clear();
    // Nothing played: no level's id is needed, and each id costs a read of its descriptor file.
    if (playedCompleted.empty())
        return;
    size_t completed = 0;
    for (CategoryData& category : categories) {
        for (auto& level : category.levels) {
            auto it = playedCompleted.find(level->Id());
            if (it == playedCompleted.end())
                continue;
            // Completed levels go in behind the completed ones already there, unfinished ones at
            // the end. For A unfinished, then B and C completed, the list grows from A to B A to B
            // C A.
            if (it->second)
                levelDatas.insert(levelDatas.begin() + std::ptrdiff_t(completed++), level.get());
            else
                levelDatas.push_back(level.get());
        }
    }
}

// Clears the record in place, because others may share it, and takes it out of both the map and
// the order list. Unlocked and awarded ids are kept, so a bought level stays open.
void GameManager::DeleteLevelSaveData(LevelData& levelData) {
    std::shared_ptr<LevelSaveData> record = levelData.LevelSaveData();
    record->coloredRegions.Clear();
    record->isCompleted = false;
    const std::string& id = levelData.Id();
    if (playedLevelSaveDatas.erase(id) != 0)
        std::erase(playedLevelOrder, id);
    if (LoadManager::Exists())
        LoadManager::Instance()->Cancel(id, -1);
    NotifyChanged();
    SendLevelEvent(GameEventManager::LevelProgressDeletedEvent, levelData);
}

// Written to both places: the set is what Save stores, the flag is what IsLocked reads.
void GameManager::UnlockLevel(LevelData& levelData) {
    unlockedLevels.Add(levelData.Id());
    levelData.LevelSaveData()->isUnlocked = true;
    NotifyChanged();
    SendLevelEvent(GameEventManager::LevelUnlockedEvent, levelData);
}

// --- saved form ---

std::string GameManager::SaveHashSetValues(const InsertionOrderedSet<std::string>& set) {
    // Ids are joined without escaping, so an id must not hold ';'. A set of a, b and c gives
    // "a;b;c".
    std::string joined;
    bool first = true;
    for (const std::string& id : set) {
        if (!first)
            joined += ';';
        first = false;
        joined += id;
    }
    return joined;
}

// The reverse of SaveHashSetValues: "a;b" adds a, then b, and the end of the string closes the
// last id. Ids already in the set stay.
void GameManager::LoadHastSetValues(const std::string& str, InsertionOrderedSet<std::string>& set) {
    for (size_t start = 0;;) {
        const size_t semicolon = str.find(';', start);
        set.Add(str.substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start));
        if (semicolon == std::string::npos)
            return;
        start = semicolon + 1;
    }
}

nlohmann::ordered_json GameManager::Save() const {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    // Follows the order in which levels were added, not the map's own order, so the array does not
    // depend on hashing.
    for (const std::string& id : playedLevelOrder) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry["key"] = id;
        entry["data"] = playedLevelSaveDatas.at(id)->ToJson();
        levels.push_back(std::move(entry));
    }
    nlohmann::ordered_json section = nlohmann::ordered_json::object();
    section["levels"] = std::move(levels);
    section["awarded"] = SaveHashSetValues(awardedLevels);
    section["unlocked"] = SaveHashSetValues(unlockedLevels);
    return section;
}

bool GameManager::LoadSave() {
    using Json = nlohmann::ordered_json;
    SaveManager* saves = SaveManager::Exists() ? SaveManager::Instance() : nullptr;
    std::optional<Json> section = saves ? saves->LoadSave(*this) : std::nullopt;
    if (!section)
        return false;
    auto damaged = [&](const std::string& why) {
        saves->ReportDamaged(SaveId(), why);
        return false;
    };
    // A missing member reads as empty; a member of the wrong form damages the whole section. Nothing
    // is taken over before all of it has been read.
    if (!section->is_object())
        return damaged("the section is not an object");
    std::vector<std::pair<std::string, std::shared_ptr<LevelSaveData>>> levels;
    std::unordered_map<std::string, size_t> seen;
    if (auto it = section->find("levels"); it != section->end()) {
        if (!it->is_array())
            return damaged("\"levels\" is not an array");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& element = (*it)[i];
            if (!element.is_object())
                return damaged(Format("\"levels\" element {0} is not an object", i));
            std::string key;
            if (auto k = element.find("key"); k != element.end()) {
                if (!k->is_string())
                    return damaged(Format("the \"key\" of \"levels\" element {0} is not a string", i));
                key = k->get<std::string>();
            }
            // seen keeps the position of each key for the error text. A missing key reads as
            // empty, so two elements without one are refused as duplicates too.
            if (!seen.emplace(key, i).second)
                return damaged(Format("\"levels\" elements {0} and {1} have the same \"key\" \"{2}\"",
                                      seen[key], i, key));
            auto record = std::make_shared<LevelSaveData>();
            auto d = element.find("data");
            std::string why;
            if (!record->FromJson(d != element.end() ? *d : Json::object(), &why))
                return damaged(Format("level \"{0}\": {1}", key, why));
            levels.emplace_back(std::move(key), std::move(record));
        }
    }
    std::string sets[2];
    const char* names[2] = {"awarded", "unlocked"};
    for (int s = 0; s < 2; ++s) {
        if (auto it = section->find(names[s]); it != section->end()) {
            if (!it->is_string())
                return damaged(Format("\"{0}\" is not a string", names[s]));
            sets[s] = it->get<std::string>();
        }
    }
    // Adding in file order keeps the saved order, so the next Save writes these levels in the same
    // sequence.
    for (auto& [key, record] : levels)
        AddPlayed(key, std::move(record));
    LoadHastSetValues(sets[0], awardedLevels);
    LoadHastSetValues(sets[1], unlockedLevels);
    return true;
}

} // namespace Cobaltine::Tintwork
