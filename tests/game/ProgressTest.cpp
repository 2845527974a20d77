// The game manager's catalogue and progress: records, My Works, unlocking, deleting, and the
// saved form across runs.
#include "GameFixture.h"

using namespace TestSupport;

namespace {
struct ProgressTest : GameFixture {};
} // namespace

// The empty category in the middle adds no ids to AllLevels, yet Categories still counts it, so
// "Three" sits at index 2.
TEST_F(ProgressTest, AllLevelsListsEveryCategoryInOrder) {
    catalogueSpec = {{"One", {{"p"}, {"q"}}}, {"Two", {}}, {"Three", {{"r"}}}};
    Start();
    std::vector<std::string> ids;
    for (LevelData* level : game->AllLevels())
        ids.push_back(level->Id());
    EXPECT_EQ(ids, (std::vector<std::string>{"p", "q", "r"}));
    ASSERT_EQ(game->Categories().size(), 3u);
    EXPECT_EQ(game->Categories()[2].displayName, "Three");
    // Comparing addresses checks that repeated calls hand back the same list object, not a copy
    // built on each call.
    EXPECT_EQ(&game->AllLevels(), &game->AllLevels());
}

TEST_F(ProgressTest, RecordOfALevelNeverPlayedIsNewEachTimeAndShowsTheUnlock) {
    Start();
    auto first = game->GetLevelSaveData("b");
    auto second = game->GetLevelSaveData("b");
    // Without a stored record, every request here yields a separate object, so a change made to
    // one of them would not show in the next.
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->isUnlocked);
    // Asking for a record must not count as starting to play the level.
    EXPECT_FALSE(game->IsLevelPlaying("b"));
    game->UnlockLevel(Level("b"));
    // The record is requested again because its unlocked flag is expected to reflect the unlock
    // even though level b has still not been played.
    EXPECT_TRUE(game->GetLevelSaveData("b")->isUnlocked);
    EXPECT_TRUE(Level("b").LevelSaveData()->isUnlocked);
}

TEST_F(ProgressTest, LevelsShareTheirRecordWithThePlayedMap) {
    Start();
    LevelData& a = Play("a", RowOfRegions(2));
    // The tap colours one of the two regions, so the level now has a record but is not finished
    // and still counts as being played.
    ASSERT_TRUE(Tap(3, 3));
    EXPECT_EQ(game->GetLevelSaveData("a"), a.LevelSaveData());
    EXPECT_TRUE(game->IsLevelPlaying("a"));
}

TEST_F(ProgressTest, UnlockingTwiceKeepsOneEntryAndAnnouncesEachTime) {
    Start();
    game->UnlockLevel(Level("b"));
    game->UnlockLevel(Level("b"));
    // The set holds the id once, while the trace below shows the event raised by both calls, so
    // listeners must cope with repeats.
    EXPECT_EQ(game->UnlockedLevels().Values(), std::vector<std::string>{"b"});
    EXPECT_EQ(trace, (std::vector<std::string>{"LevelUnlocked:b", "LevelUnlocked:b"}));
}

TEST_F(ProgressTest, DeletingKeepsTheRecordObjectAndTheAwardAndUnlockSets) {
    Start();
    // With a single region, the one tap below completes the level, which is what puts b among the
    // awarded levels.
    LevelData& b = Play("b", RowOfRegions(1));
    game->UnlockLevel(b);
    // Taken before the tap and the deletion, so the comparison below proves that deleting clears
    // this same object in place and that holders of it see the reset.
    auto record = b.LevelSaveData();
    ASSERT_TRUE(Tap(3, 3));
    game->DeleteLevelSaveData(b);
    EXPECT_EQ(b.LevelSaveData(), record);
    EXPECT_TRUE(record->coloredRegions.Empty());
    EXPECT_FALSE(record->isCompleted);
    EXPECT_TRUE(game->AwardedLevels().Contains("b"));
    EXPECT_TRUE(game->UnlockedLevels().Contains("b"));
    EXPECT_TRUE(game->PlayedLevelIds().empty());
}

TEST_F(ProgressTest, MyWorksListsCompletedLevelsThenLevelsInProgressEachInCatalogueOrder) {
    catalogueSpec = {{"One", {{"p"}, {"q"}, {"r"}}}, {"Two", {{"s"}, {"t"}}}};
    // The records are stored as t, s, q, p, the reverse of the catalogue, so the expected order
    // cannot come from the file. Level r has no record.
    WriteSave(
        R"({"game_manager":{"levels":[)"
        R"({"key":"t","data":{"colored_regions":"0","is_completed":true}},)"
        R"({"key":"s","data":{"colored_regions":"1","is_completed":false}},)"
        R"({"key":"q","data":{"colored_regions":"0","is_completed":true}},)"
        R"({"key":"p","data":{"colored_regions":"2","is_completed":false}}],"awarded":"","unlocked":""}})");
    Start();
    std::vector<LevelData*> works{&Level("r")}; // replaced, not appended to
    game->GetMyWorksLevelDatas(works);
    std::vector<std::string> ids;
    for (LevelData* level : works)
        ids.push_back(level->Id());
    // The completed q and t come first, then p and s in progress. The r placed in the vector
    // beforehand must be gone.
    EXPECT_EQ(ids, (std::vector<std::string>{"q", "t", "p", "s"}));
}

TEST_F(ProgressTest, SavedFormRoundTripsThroughARestart) {
    Start();
    // Only three of the ten regions get coloured, so the level stays in progress and "awarded"
    // stays empty in the saved text.
    LevelData& a = Play("a", RowOfRegions(10));
    // The regions are deliberately out of numeric order, tapped at x = 43, 13 and 93, so that the
    // saved "4;1;9" shows the order of colouring being kept.
    for (int region : {4, 1, 9})
        ASSERT_TRUE(Tap(3 + 10 * region, 3));
    game->UnlockLevel(Level("b"));
    // Level b was unlocked but never played, so it appears in "unlocked" and has no entry in
    // "levels".
    EXPECT_EQ(
        game->Save().dump(),
        R"({"levels":[{"key":"a","data":{"colored_regions":"4;1;9","is_completed":false}}],"awarded":"","unlocked":"b"})");
    (void)a;
    Restart();
    EXPECT_TRUE(game->IsLevelPlaying("a"));
    EXPECT_EQ(Level("a").LevelSaveData()->coloredRegions.Values(), (std::vector<int32_t>{4, 1, 9}));
    EXPECT_TRUE(Level("b").LevelSaveData()->isUnlocked);
    // A find result of 0 means that the file starts with this text, so the game manager's section
    // comes first.
    EXPECT_EQ(SavedText().find(R"({"game_manager":{"levels":[{"key":"a","data":{"colored_regions":"4;1;9")"),
              0u);
}

TEST_F(ProgressTest, NothingPlayedSavesEmptyLevelsAndEmptySets) {
    Start();
    EXPECT_EQ(game->Save().dump(), R"({"levels":[],"awarded":"","unlocked":""})");
}

TEST_F(ProgressTest, EmptySavedAwardedLoadsAsTheEmptyIdAndIsKeptInLaterSaves) {
    WriteSave(R"({"game_manager":{"levels":[],"awarded":"","unlocked":""}})");
    catalogueSpec = {{"Animals", {{"b", 5}}}};
    Start();
    // Splitting "" gives one empty piece, so the set holds one id, the empty string, and is not
    // itself empty.
    EXPECT_EQ(game->AwardedLevels().Values(), std::vector<std::string>{""});
    Play("b", RowOfRegions(1));
    ASSERT_TRUE(Tap(3, 3));
    // Completing the one-region level adds b after the empty id, and joining "" and "b" with the
    // separator gives ";b". The set with only the empty id joins back to "".
    EXPECT_EQ(game->Save()["awarded"], ";b");
    EXPECT_EQ(game->Save()["unlocked"], "");
}

TEST_F(ProgressTest, MissingMembersReadAsEmpty) {
    // The record has a key but no "data", and both id lists are absent. The level still counts as
    // played, and absent lists read like saved empty strings, giving one empty id. None of this is
    // logged as an error.
    WriteSave(R"({"game_manager":{"levels":[{"key":"a"}]}})");
    Start();
    EXPECT_TRUE(game->IsLevelPlaying("a"));
    EXPECT_TRUE(Level("a").LevelSaveData()->coloredRegions.Empty());
    EXPECT_EQ(game->AwardedLevels().Values(), std::vector<std::string>{""});
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(ProgressTest, DamagedSectionIsIgnoredWholeAndTheFileKept) {
    // A valid record, placed beside the bad part in several cases to show that one fault discards
    // the whole section, good records included.
    const std::string good = R"({"key":"a","data":{"colored_regions":"0;5;3","is_completed":false}})";
    // The last brace closes the outer object that the loop opens before "game_manager".
    const std::string currency = R"(,"currency_manager":{"amounts":{"coins":20,"hints":3}}})";
    struct Case {
        std::string section;
        std::string why;
    };
    const Case cases[] = {
        {R"([])", "the section is not an object"},
        {R"({"levels":{}})", "\"levels\" is not an array"},
        {R"({"levels":[)" + good + R"(,7]})", "\"levels\" element 1 is not an object"},
        {R"({"levels":[{"key":3,"data":{}}]})", "the \"key\" of \"levels\" element 0 is not a string"},
        {R"({"levels":[)" + good + "," + good + "]}",
         "\"levels\" elements 0 and 1 have the same \"key\" \"a\""},
        {R"({"levels":[{"key":"a","data":{"colored_regions":"0;x"}}]})",
         "level \"a\": \"colored_regions\" piece \"x\" is not an integer"},
        {R"({"levels":[{"key":"a","data":{"colored_regions":"0","is_completed":"yes"}}]})",
         "level \"a\": \"is_completed\" is not a boolean"},
        {R"({"levels":[)" + good + R"(],"awarded":5})", "\"awarded\" is not a string"},
        {R"({"levels":[)" + good + R"(],"awarded":"","unlocked":["b"]})", "\"unlocked\" is not a string"},
    };
    for (const Case& c : cases) {
        // The previous case's scene must go first, because destroying it writes a final save that
        // would otherwise overwrite the text written below.
        scene.reset();
        // Copies kept by earlier cases are removed so that the count of one further down refers to
        // this case alone.
        for (const std::string& kept : dir.FilesStartingWith("save.txt.damaged"))
            std::filesystem::remove(kept);
        const std::string text = R"({"game_manager":)" + c.section + currency;
        WriteSave(text);
        // Clearing the log keeps a message from an earlier case from satisfying the check.
        log.Clear();
        Start();
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, "[SaveManager] The section \"game_manager\" of the save file is "
                                          "damaged (" +
                                              c.why + "); it is treated as missing."))
            << c.section;
        EXPECT_TRUE(game->PlayedLevelIds().empty()) << c.section;
        // Unlike a section that lacks "awarded", a damaged one leaves the set truly empty, without
        // the empty id.
        EXPECT_TRUE(game->AwardedLevels().Empty()) << c.section;
        EXPECT_EQ(currencies->GetAmount("coins"), 20) << c.section; // other sections are unaffected
        auto kept = dir.FilesStartingWith("save.txt.damaged-");
        ASSERT_EQ(kept.size(), 1u) << c.section;
        // The kept copy is in the encoded form, and decoding it must give the full original text,
        // damaged section included.
        EXPECT_EQ(SaveFileCodec::DecodeText(*TempDataDir::Read(kept[0])), text);
    }
}
