// Levels added to the library and taken out while the game runs (the player's own pictures): they
// join a category of their own, load from their folder on disk, always ask first when picked, and
// go with their progress and their emptied category, while pointers to them stay valid.
#include "GameFixture.h"
#include "common/Worker.h"
#include "engine/ResourceRequest.h"
#include "levels/LevelFileWriter.h"
#include "levels/LoadManager.h"

#include <gtest/gtest.h>

namespace {
using namespace TestSupport;

class PlayersOwnLevelsTest : public GameFixture {
protected:
    LoadManager* loads = nullptr;
    std::vector<std::string> popups;
    PopupClosedHandler lastClosed;
    std::vector<std::string> deleted;

    PlayersOwnLevelsTest() {
        catalogueSpec = {{"Animals", {{"a", 10}}}};
        addSaveables = [this](Engine::Scene& s) {
            loads = &s.CreateObject("loads").AddComponent<LoadManager>();
        };
    }
    void SetUp() override {
        const auto bytes = LevelFileWriter::Write(*RowOfRegions(2));
        WriteResource("levels/a_file_bytes", std::string(bytes.begin(), bytes.end()));
        Start();
        GameNavigation navigation;
        navigation.showPopup = [this](const std::string& id, const PopupValues& in,
                                      PopupClosedHandler closed) {
            popups.push_back(id + ":" + std::any_cast<LevelData*>(in.at(0))->Id());
            lastClosed = std::move(closed);
        };
        navigation.deletePicture = [this](LevelData& level) { deleted.push_back(level.Id()); };
        game->SetNavigation(navigation);
        bus->RegisterEventHandler(GameEventManager::CatalogueChangedEvent, [this](const std::string& eventId,
                                                                                  const EventData& data) {
            trace.push_back(eventId + ":" + std::any_cast<LevelData*>(data[0])->Id());
        });
    }
    void TearDown() override {
        scene.reset();
        Worker::WaitForAllStopped(10);
        Engine::ResourceRequest::WaitForPending(10);
    }
    std::string Folder() const { return dir.Path() + "/mine"; }
    // A level of the player's own in the folder: descriptor levels/<id>.txt, file levels/<id>_bytes.
    std::unique_ptr<LevelData> OwnLevel(const std::string& id, int regions,
                                        const std::string& filePath = "") {
        const std::string file = filePath.empty() ? "levels/" + id : filePath;
        std::filesystem::create_directories(Folder() + "/levels");
        TempDataDir::Write(Folder() + "/levels/" + id + ".txt", id + "\n" + file);
        const auto bytes = LevelFileWriter::Write(*RowOfRegions(regions));
        TempDataDir::Write(Folder() + "/levels/" + id + "_bytes", std::string(bytes.begin(), bytes.end()));
        auto level = std::make_unique<LevelData>("levels/" + id + ".txt");
        level->SetFolder(Folder());
        return level;
    }
    // Loads the level through the load manager; whether it loaded.
    bool Load(LevelData& level) {
        bool ok = false, done = false;
        const int32_t id =
            loads->LoadLevel(level, [&](LevelData&, bool success) { ok = success, done = true; });
        if (id == 0)
            return true;
        for (int i = 0; i < 50 && !done; ++i) {
            Engine::ResourceRequest::WaitForPending(10);
            Worker::WaitForAllStopped(10);
            scene->Step(clock);
        }
        return ok;
    }
};

TEST_F(PlayersOwnLevelsTest, AnAddedLevelJoinsItsOwnCategoryAtTheEndAndLoadsFromItsFolder) {
    const std::vector<LevelData*>& animals = game->CategoryLevels(0);
    LevelData& mine = game->AddLevel("Mine", OwnLevel("my-cat", 3));
    ASSERT_EQ(game->Categories().size(), 2u);
    EXPECT_EQ(game->Categories()[1].displayName, "Mine");
    EXPECT_EQ(game->CategoryIndex("Mine"), 1);
    EXPECT_EQ(game->CategoryLevels(1), std::vector<LevelData*>{&mine});
    EXPECT_EQ(game->AllLevels().back(), &mine);
    EXPECT_EQ(&game->CategoryLevels(0), &animals); // the lists the grids hold stay where they were
    EXPECT_EQ(animals.size(), 1u);
    EXPECT_EQ(trace, std::vector<std::string>{"CatalogueChanged:my-cat"});
    LevelData& second = game->AddLevel("Mine", OwnLevel("my-dog", 2));
    EXPECT_EQ(game->CategoryLevels(1), (std::vector<LevelData*>{&mine, &second}));

    EXPECT_TRUE(mine.IsPlayersOwn());
    EXPECT_FALSE(Level("a").IsPlayersOwn());
    ASSERT_TRUE(Load(mine));
    ASSERT_NE(mine.LevelFileData(), nullptr);
    EXPECT_EQ(mine.LevelFileData()->regions.size(), 3u);
}

TEST_F(PlayersOwnLevelsTest, AFolderLevelNamingAFileOutsideItsFolderDoesNotLoad) {
    // The file is there (the catalogue's level "a"), but out of the folder: refused like a resource path.
    LevelData& outside = game->AddLevel("Mine", OwnLevel("my-x", 2, "../res/levels/a_file"));
    ASSERT_TRUE(std::filesystem::exists(Folder() + "/../res/levels/a_file_bytes"));
    EXPECT_FALSE(Load(outside));
    EXPECT_EQ(outside.LevelFileData(), nullptr);
}

TEST_F(PlayersOwnLevelsTest, RemovingALevelTakesItsProgressAndItsEmptyCategoryAndKeepsTheObject) {
    LevelData& mine = game->AddLevel("Mine", OwnLevel("my-cat", 2));
    ASSERT_TRUE(Load(mine));
    game->SetActiveLevelData(&mine);
    ASSERT_TRUE(Tap(3, 3));
    EXPECT_TRUE(game->IsLevelPlaying("my-cat"));
    EXPECT_FALSE(game->RemoveLevel(mine)); // never the level in play
    EXPECT_EQ(game->CategoryIndex("Mine"), 1);
    game->OnSwitchingScreens("game", "main");
    const std::vector<LevelData*>& mineList = game->CategoryLevels(1);
    trace.clear();

    EXPECT_TRUE(game->RemoveLevel(mine));
    EXPECT_FALSE(game->IsLevelPlaying("my-cat"));
    EXPECT_TRUE(mine.LevelSaveData()->coloredRegions.Empty());
    EXPECT_EQ(game->CategoryIndex("Mine"), -1);
    EXPECT_EQ(game->Categories().size(), 1u);
    EXPECT_EQ(game->AllLevels(), std::vector<LevelData*>{&Level("a")});
    EXPECT_TRUE(mineList.empty());  // emptied in place, not freed under a grid that shows it
    EXPECT_EQ(mine.Id(), "my-cat"); // still alive for whoever points at it
    EXPECT_EQ(trace, (std::vector<std::string>{"LevelProgressDeleted:my-cat", "CatalogueChanged:my-cat"}));
    EXPECT_FALSE(game->RemoveLevel(mine)); // no longer in the library
    Restart();
    EXPECT_FALSE(game->IsLevelPlaying("my-cat"));
    EXPECT_EQ(SavedText().find("my-cat"), std::string::npos);
}

TEST_F(PlayersOwnLevelsTest, APlayersOwnLevelAlwaysAsksFirstAndDeletePictureGoesToTheHook) {
    LevelData& mine = game->AddLevel("Mine", OwnLevel("my-cat", 2));
    game->LevelSelected(mine); // new, and still through the popup
    ASSERT_EQ(popups, std::vector<std::string>{"level_selected:my-cat"});
    lastClosed(false, {std::any(std::string("deletePicture"))});
    EXPECT_EQ(deleted, std::vector<std::string>{"my-cat"});
    // A picture of the catalogue has no such action.
    game->OnLevelSelectedPopupClosed(Level("a"), false, {std::any(std::string("deletePicture"))});
    EXPECT_EQ(deleted.size(), 1u);
}

} // namespace
