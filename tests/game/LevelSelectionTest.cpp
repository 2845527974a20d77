// Level selection and start: which picks open the select-level popup, what each popup action does,
// and how a start loads the level and ends when the game screen is left.
#include "GameFixture.h"
#include "common/Worker.h"
#include "engine/ResourceRequest.h"
#include "levels/LevelFileWriter.h"
#include "levels/LoadManager.h"

#include <gtest/gtest.h>

namespace {
using namespace TestSupport;

// Adds a load manager and recording navigation hooks to the game scene. Level a is open and awards
// 10 coins, b is locked at a price of 20, and c is open with no award. Screens and popups are only
// written to the trace, so their order relative to the level events can be checked.
class LevelSelectionTest : public GameFixture {
protected:
    LoadManager* loads = nullptr;
    // "screen:<id>" and "popup:<id>:<level>:<locked>" in call order, beside the level events.
    PopupClosedHandler lastClosed;
    int adUnlocks = 0;

    // Runs before SetUp, since the catalogue, currencies and extra components are read when the
    // scene is built.
    LevelSelectionTest() {
        catalogueSpec = {{"Animals", {{"a", 10}, {"b", 5, true, 20}, {"c", 0}}}};
        currencyInfos = {{"coins", 0, {}}, {"hints", 0, {}}};
        addSaveables = [this](Engine::Scene& s) {
            loads = &s.CreateObject("loads").AddComponent<LoadManager>();
        };
    }
    void SetUp() override {
        for (const char* id : {"a", "b", "c"}) {
            // Start writes descriptors that name levels/<id>_file; the content itself is read from
            // that name with _bytes added. Two regions let a level be started with one tap and
            // completed with two.
            const auto bytes = LevelFileWriter::Write(*RowOfRegions(2));
            WriteResource(std::string("levels/") + id + "_file_bytes",
                          std::string(bytes.begin(), bytes.end()));
        }
        StartGame();
    }
    void TearDown() override {
        // The scene goes first, so no new work is queued; then the worker threads and resource
        // requests are waited for, so none of them runs on into the next test or outlives the
        // temporary files.
        scene.reset();
        Worker::WaitForAllStopped(10);
        Engine::ResourceRequest::WaitForPending(10);
    }
    void StartGame() {
        Start();
        // The hooks belong to the game manager, which each start replaces, so they are set again
        // here. A plain Restart leaves the new game manager without them.
        GameNavigation navigation;
        navigation.showScreen = [this](const std::string& id) { trace.push_back("screen:" + id); };
        navigation.showPopup = [this](const std::string& id, const PopupValues& in,
                                      PopupClosedHandler closed) {
            // The popup receives the level pointer and then the locked flag. std::any_cast throws
            // if either has another type, so a change in these values shows up as a failure.
            trace.push_back("popup:" + id + ":" + std::any_cast<LevelData*>(in.at(0))->Id() + ":" +
                            (std::any_cast<bool>(in.at(1)) ? "locked" : "open"));
            // Kept instead of called: the popup stays open until a test answers it through Close.
            lastClosed = std::move(closed);
        };
        navigation.unlockWithAd = [this](LevelData&) { ++adUnlocks; };
        game->SetNavigation(navigation);
    }
    // Frames until no load is pending (the parsers run on worker threads).
    void Settle() {
        // Bounded at 20 frames so that a stuck load cannot hang the test. Each round first lets
        // the reading and parsing finish off the main thread, then steps a frame so the load
        // manager can take up the result.
        for (int i = 0; i < 20 && (loads->ActiveOperationCount() || loads->QueuedOperationCount()); ++i) {
            ASSERT_TRUE(Engine::ResourceRequest::WaitForPending(10));
            ASSERT_TRUE(Worker::WaitForAllStopped(10));
            scene->Step(clock);
        }
    }
    // Gives the level progress: started (one of two regions) or completed (both).
    void Progress(const std::string& id, bool completed) {
        LevelData& level = Level(id);
        // StartLevel does not look at the lock, which is how a locked level can be given progress
        // here.
        game->StartLevel(level);
        Settle();
        // Region 0 is tapped at (3, 3) and region 1 at (13, 3), ten pixels further right.
        Tap(3, 3);
        if (completed)
            Tap(13, 3);
        // Leaving the game screen ends the level but keeps its progress and its loaded file.
        game->OnSwitchingScreens("game", "main");
        trace.clear();
    }
    void Close(bool cancelled, PopupValues out) {
        // The handler is not cleared after use, so it is the one from the latest popup.
        ASSERT_TRUE(lastClosed);
        lastClosed(cancelled, out);
    }
    // Wrapped as std::string because std::any keeps the exact type it is given; a bare const char*
    // would be stored as a different type.
    static PopupValues Action(const char* action) { return {std::any(std::string(action))}; }
};

struct SelectCase {
    const char* name;
    const char* level;
    const char* progress; // "", "started", "completed"
    bool unlockedBefore;
    std::vector<std::string> expected;
};

TEST_F(LevelSelectionTest, APickStartsANewLevelAndSendsEveryOtherLevelThroughThePopup) {
    // Only a level that is unlocked and has no progress starts at once. The flag shown in the
    // popup follows the current lock state: b with progress is still locked, but after UnlockLevel
    // it is reported as open.
    const SelectCase cases[] = {
        {"new and open", "a", "", false, {"LevelLoading", "screen:game"}},
        {"open and started", "a", "started", false, {"popup:level_selected:a:open"}},
        {"open and completed", "a", "completed", false, {"popup:level_selected:a:open"}},
        {"locked", "b", "", false, {"popup:level_selected:b:locked"}},
        {"locked and started", "b", "started", false, {"popup:level_selected:b:locked"}},
        {"locked, unlocked by the player", "b", "", true, {"LevelLoading", "screen:game"}},
        {"locked, unlocked and completed", "b", "completed", true, {"popup:level_selected:b:open"}},
    };
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the progress and unlocks of the previous case would be loaded into the next
        // one.
        std::filesystem::remove(dir.SaveFile());
        StartGame();
        LevelData& level = Level(c.level);
        if (c.unlockedBefore)
            game->UnlockLevel(level);
        if (std::string(c.progress) != "")
            Progress(c.level, std::string(c.progress) == "completed");
        // A progress record of a locked level comes from the save; nothing in play unlocks it.
        trace.clear();
        game->LevelSelected(level);
        EXPECT_EQ(trace, c.expected);
        // Destroyed here, so that its final save happens before the next round removes the file,
        // not after.
        scene.reset();
        Worker::WaitForAllStopped(10);
    }
}

TEST_F(LevelSelectionTest, EachPopupActionDoesWhatItSays) {
    struct ActionCase {
        const char* name;
        bool cancelled;
        PopupValues out;
        int coins;
        std::vector<std::string> expected;
        bool keepsProgress;
    };
    // A cancelled popup ignores the action it carries, and missing, wrongly typed or unknown
    // actions do nothing. Continue and restart trace LevelLoadFinished without LevelLoading
    // because the level's file is still loaded from the earlier play. Restart first deletes the
    // progress, then starts the level.
    const ActionCase cases[] = {
        {"cancelled", true, Action("continue"), 0, {}, true},
        {"no values", false, {}, 0, {}, true},
        {"not a string", false, {std::any(7)}, 0, {}, true},
        {"unknown action", false, Action("dance"), 0, {}, true},
        {"continue", false, Action("continue"), 0, {"LevelLoadFinished", "screen:game"}, true},
        {"delete", false, Action("delete"), 0, {"LevelProgressDeleted:a"}, false},
        {"restart",
         false,
         Action("restart"),
         0,
         {"LevelProgressDeleted:a", "LevelLoadFinished", "screen:game"},
         false},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir.SaveFile());
        StartGame();
        Progress("a", false);
        // Level a has progress, so this opens the popup whose handler Close answers below.
        game->LevelSelected(Level("a"));
        trace.clear();
        Close(c.cancelled, c.out);
        EXPECT_EQ(trace, c.expected);
        EXPECT_EQ(game->IsLevelPlaying("a"), c.keepsProgress);
        // Progress coloured one of the two regions, so the record holds 1 entry if kept and 0 if
        // deleted.
        EXPECT_EQ(Level("a").LevelSaveData()->coloredRegions.Size(), c.keepsProgress ? 1u : 0u);
        scene.reset();
        Worker::WaitForAllStopped(10);
    }
}

TEST_F(LevelSelectionTest, UnlockWithExactlyThePriceLeavesNoCoinsUnlocksAndStarts) {
    currencies->Give("coins", 20);
    game->LevelSelected(Level("b"));
    trace.clear();
    Close(false, Action("unlock"));
    EXPECT_EQ(currencies->GetAmount("coins"), 0);
    // The order is part of the contract: the coins are spent before the unlock is announced, and
    // only then does the level start.
    EXPECT_EQ(trace, (std::vector<std::string>{"coins=0", "LevelUnlocked:b", "LevelLoading", "screen:game"}));
    EXPECT_FALSE(GameManager::IsLocked(Level("b")));
    EXPECT_EQ(game->ActiveLevelData(), &Level("b"));
}

TEST_F(LevelSelectionTest, UnlockWithoutEnoughCoinsKeepsTheLevelLockedAndUnstarted) {
    // One coin short of the price of 20. Nothing may be spent, announced or started.
    currencies->Give("coins", 19);
    game->LevelSelected(Level("b"));
    trace.clear();
    Close(false, Action("unlock"));
    EXPECT_EQ(currencies->GetAmount("coins"), 19);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(GameManager::IsLocked(Level("b")));
    EXPECT_EQ(game->ActiveLevelData(), nullptr);
}

TEST_F(LevelSelectionTest, UnlockByAdvertisementGoesToTheAdvertisingHookAndUnlocksNothing) {
    game->LevelSelected(Level("b"));
    // The hook here only counts calls, so the level staying locked shows that the game manager
    // does not unlock it by itself when the action is chosen.
    Close(false, Action("unlockAds"));
    EXPECT_EQ(adUnlocks, 1);
    EXPECT_TRUE(GameManager::IsLocked(Level("b")));
}

TEST_F(LevelSelectionTest, RestartOfACompletedLevelGivesNoSecondAward) {
    Progress("a", true);
    // The first completion pays the award of 10, which is the baseline for the check at the end.
    ASSERT_EQ(currencies->GetAmount("coins"), 10);
    game->LevelSelected(Level("a"));
    Close(false, Action("restart"));
    Settle();
    // Both regions can be coloured again, so the restart really cleared the progress and the level
    // is completed a second time. The award must therefore be remembered apart from the progress.
    EXPECT_TRUE(Tap(3, 3));
    EXPECT_TRUE(Tap(13, 3));
    EXPECT_TRUE(Level("a").LevelSaveData()->isCompleted);
    EXPECT_EQ(currencies->GetAmount("coins"), 10);
}

TEST_F(LevelSelectionTest, AnAlreadyLoadedLevelFinishesBeforeTheScreenShowsWithoutLoading) {
    game->StartLevel(Level("a"));
    Settle();
    game->OnSwitchingScreens("game", "main");
    trace.clear();
    game->StartLevel(Level("a"));
    // With the file already in memory the finish event comes before the screen is shown, so a
    // listener cannot count on the screen being visible when it arrives.
    EXPECT_EQ(trace, (std::vector<std::string>{"LevelLoadFinished", "screen:game"}));
    EXPECT_FALSE(game->IsLevelLoading());
}

TEST_F(LevelSelectionTest, StartingBWhileAIsLoadingCancelsA) {
    game->StartLevel(Level("a"));
    game->StartLevel(Level("c"));
    EXPECT_FALSE(loads->IsLoading("a"));
    EXPECT_TRUE(loads->IsLoading("c"));
    // Drops the loading events of both starts, leaving only what happens once the loads are
    // settled.
    trace.clear();
    Settle();
    // A single finish event, the one for c; the cancelled load must neither report nor attach its
    // file to a.
    EXPECT_EQ(trace, (std::vector<std::string>{"LevelLoadFinished"}));
    EXPECT_EQ(Level("a").LevelFileData(), nullptr);
    EXPECT_EQ(game->ActiveLevelData(), &Level("c"));
}

TEST_F(LevelSelectionTest, LeavingTheGameScreenEndsTheLevelAndCancelsItsLoad) {
    game->StartLevel(Level("a"));
    ASSERT_TRUE(game->IsLevelLoading());
    // The arguments are the screen being left and then the one being entered.
    game->OnSwitchingScreens("main", "game"); // not leaving the game screen: nothing happens
    EXPECT_EQ(game->ActiveLevelData(), &Level("a"));
    game->OnSwitchingScreens("game", "main");
    EXPECT_EQ(game->ActiveLevelData(), nullptr);
    EXPECT_FALSE(game->IsLevelLoading());
    EXPECT_FALSE(loads->IsLoading("a"));
    // Ending the level also releases the load manager's pin on it.
    EXPECT_EQ(loads->PinnedLevelId(), "");
    trace.clear();
    Settle();
    // Extra frames beyond the settled loads, to catch a finish event that arrives late.
    scene->StepFrames(clock, 3);
    EXPECT_TRUE(trace.empty());
}

TEST_F(LevelSelectionTest, AFailedLoadReportsFalseAndKeepsTheLevelActive) {
    // SetUp wrote this file; removing it before the start makes the load fail while the descriptor
    // is still there.
    std::filesystem::remove(std::filesystem::path(dir.Path()) / "res/levels/c_file_bytes");
    game->StartLevel(Level("c"));
    trace.clear();
    Settle();
    // A failed load still sends the finish event and clears the loading state, so whoever waits
    // for it is not left hanging; the level stays active until the screen is left.
    EXPECT_EQ(trace, (std::vector<std::string>{"LevelLoadFinished"}));
    EXPECT_EQ(game->ActiveLevelData(), &Level("c"));
    EXPECT_FALSE(game->IsLevelLoading());
}

TEST_F(LevelSelectionTest, ASaveOfLevelsNoLongerInTheCatalogueKeepsTheirRecords) {
    scene.reset(); // its final save would replace the file written here
    // The level gone and the unlocked id old are not in the catalogue, while a is, with region 0
    // coloured. One file therefore mixes records that can be matched with records that cannot.
    WriteSave(
        R"({"game_manager":{"levels":[{"key":"gone","data":{"colored_regions":"4;2","is_completed":true}},)"
        R"({"key":"a","data":{"colored_regions":"0","is_completed":false}}],"awarded":"gone","unlocked":"old"}})");
    StartGame();
    EXPECT_TRUE(game->IsLevelPlaying("a"));
    Restart(); // saves on the way out
    const std::string saved = SavedText();
    // The record must come back unchanged, including the order 4;2 of its regions, which is not
    // sorted.
    EXPECT_NE(saved.find(R"("key":"gone","data":{"colored_regions":"4;2","is_completed":true})"),
              std::string::npos)
        << saved;
    // The award and unlock lists keep ids that match no level, just as the progress records do.
    EXPECT_NE(saved.find(R"("awarded":"gone")"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"("unlocked":"old")"), std::string::npos) << saved;
}

} // namespace
