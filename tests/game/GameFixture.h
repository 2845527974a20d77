#pragma once
// A small game scene for the game tests: save manager, event bus, currencies ("coins", "hints")
// and the game manager over a catalogue whose level descriptors are written into a temporary
// resource root. The data directory is temporary too, so a test can restart the "app" (a new
// scene over the same files). Every level event and currency change is traced in order.
#include "common/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/CurrencyManager.h"
#include "game/GameEventManager.h"
#include "game/GameManager.h"
#include "save/SaveManager.h"
#include "save/TempDataDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

struct LevelSpec {
    std::string id;
    int32_t coinsToAward = 0;
    bool locked = false;
    int32_t coinsToUnlock = 0;
};
struct CategorySpec {
    std::string displayName;
    std::vector<LevelSpec> levels;
};

// A triangle region: bounds (minX, minY)-(maxX, maxY), points relative to the lower corner.
inline Region TriangleRegion(int32_t id, int32_t colorIndex, RegionBounds bounds, Vec2 a, Vec2 b, Vec2 c) {
    Region r;
    r.id = id;
    r.colorIndex = colorIndex;
    r.bounds = bounds;
    r.points = {a, b, c};
    r.triangles = {0, 1, 2};
    return r;
}

// The region of the colouring rules' worked example: bounds (2,2)-(5,5), triangle (0,0) (4,0) (0,4).
inline Region ExampleRegion(int32_t id = 0, int32_t colorIndex = 0) {
    return TriangleRegion(id, colorIndex, RegionBounds(2, 2, 5, 5), {0, 0}, {4, 0}, {0, 4});
}

// n regions side by side, each the example triangle moved 10 pixels right of the previous one;
// region i is tapped at (3 + 10 i, 3).
inline std::unique_ptr<LevelFileData> RowOfRegions(int n, int32_t colorIndex = 0) {
    auto data = std::make_unique<LevelFileData>();
    data->imageWidth = 10 * n;
    data->imageHeight = 10;
    data->colors = {RgbaColor(1, 0, 0, 1)};
    for (int i = 0; i < n; ++i)
        data->regions.push_back(TriangleRegion(i, colorIndex, RegionBounds(2 + 10 * i, 2, 5 + 10 * i, 5),
                                               {0, 0}, {4, 0}, {0, 4}));
    return data;
}

class GameFixture : public ::testing::Test {
protected:
    TempDataDir dir;
    LogCapture log;
    std::vector<CategorySpec> catalogueSpec{{"Animals", {{"a", 10}, {"b", 5, true, 20}}}};
    bool awardHints = true;
    std::vector<CurrencyInfo> currencyInfos{{"coins", 0, {}}, {"hints", 3, {}}};
    std::unique_ptr<Engine::Scene> scene;
    Engine::FixedClock clock;
    SaveManager* saves = nullptr;
    GameEventManager* bus = nullptr;
    CurrencyManager* currencies = nullptr;
    GameManager* game = nullptr;
    std::vector<std::string> trace;
    // Extra saveables, created after the currencies (stand-ins of the other sections).
    std::function<void(Engine::Scene&)> addSaveables;
    // The save manager is created after the other managers (registration must not depend on order).
    bool saveManagerLast = false;

    GameFixture() { Engine::Resources::SetRoot(dir.Path() + "/res"); }
    ~GameFixture() override { scene.reset(); } // saves while the data directory still exists

    // Builds the scene over the current files and runs its first frame (the bus starts delivering).
    void Start() {
        scene.reset();
        trace.clear();
        scene = std::make_unique<Engine::Scene>();
        if (!saveManagerLast)
            saves = &scene->CreateObject("save").AddComponent<SaveManager>();
        bus = &scene->CreateObject("events").AddComponent<GameEventManager>();
        // Sections are written in this order: game, currencies, then the others.
        game = &scene->CreateObject("game").AddComponent<GameManager>(MakeCatalogue());
        currencies = &scene->CreateObject("currencies").AddComponent<CurrencyManager>(currencyInfos);
        if (addSaveables)
            addSaveables(*scene);
        if (saveManagerLast)
            saves = &scene->CreateObject("save").AddComponent<SaveManager>();
        for (const char* id :
             {GameEventManager::LevelLoadingEvent, GameEventManager::LevelLoadFinishedEvent,
              GameEventManager::LevelPlayedEvent, GameEventManager::LevelCompletedEvent,
              GameEventManager::LevelProgressDeletedEvent, GameEventManager::LevelUnlockedEvent})
            bus->RegisterEventHandler(id, [this](const std::string& eventId, const EventData& data) {
                std::string entry = eventId;
                if (!data.empty() && data[0].type() == typeid(LevelData*))
                    entry += ":" + std::any_cast<LevelData*>(data[0])->Id();
                trace.push_back(entry);
            });
        currencies->OnCurrencyChanged().Add([this](const std::string& id) {
            trace.push_back(id + "=" + std::to_string(currencies->GetAmount(id)));
        });
        scene->Step(clock);
    }
    // Ends the run (the save manager saves on destruction) and starts a new one over the same files.
    void Restart() { Start(); }

    GameCatalogue MakeCatalogue() {
        GameCatalogue catalogue;
        catalogue.awardHints = awardHints;
        for (const CategorySpec& c : catalogueSpec) {
            CategoryData category;
            category.displayName = c.displayName;
            for (const LevelSpec& l : c.levels) {
                WriteResource("levels/" + l.id, l.id + "\nlevels/" + l.id + "_file");
                category.levels.push_back(
                    std::make_unique<LevelData>("levels/" + l.id, l.coinsToAward, l.locked, l.coinsToUnlock));
            }
            catalogue.categories.push_back(std::move(category));
        }
        return catalogue;
    }
    void WriteResource(const std::string& path, const std::string& text) {
        std::filesystem::path file = std::filesystem::path(dir.Path()) / "res" / path;
        std::filesystem::create_directories(file.parent_path());
        TempDataDir::Write(file.string(), text);
    }

    LevelData& Level(const std::string& id) {
        for (LevelData* level : game->AllLevels())
            if (level->Id() == id)
                return *level;
        ADD_FAILURE() << "no level " << id;
        return *game->AllLevels().front();
    }
    // Makes the level the one in play with the given parsed file attached.
    LevelData& Play(const std::string& id, std::unique_ptr<LevelFileData> file) {
        LevelData& level = Level(id);
        level.SetLevelFileData(std::move(file));
        game->SetActiveLevelData(&level);
        return level;
    }
    bool Tap(int x, int y, int colorIndex = 0) {
        bool completed, hint, coins;
        return game->TryColorRegion(x, y, colorIndex, completed, hint, coins);
    }

    void WriteSave(const std::string& jsonText) {
        TempDataDir::Write(dir.SaveFile(), SaveFileCodec::Encode(jsonText));
    }
    std::string SavedText() {
        auto bytes = TempDataDir::Read(dir.SaveFile());
        return bytes ? SaveFileCodec::DecodeText(*bytes).value_or("<not UTF-8>") : "<no file>";
    }
};

} // namespace TestSupport
