// The whole save file as the game writes it: the game manager's and currency manager's sections,
// with stand-ins for the sound and advertising sections, which other managers own.
#include "GameFixture.h"

using namespace TestSupport;

namespace {

// Keeps its section as read and writes it back; a stand-in for a manager of another subsystem.
class StandInSaveable : public Engine::Component, public ISaveable {
public:
    // Inside the initializers, the moved id is the parameter, which hides the member of the same
    // name.
    StandInSaveable(std::string id, nlohmann::ordered_json defaults)
        : id(std::move(id)), section(std::move(defaults)) {}
    std::string SaveId() const override { return id; }
    nlohmann::ordered_json Save() const override { return section; }

protected:
    // Replaces the defaults only if the save has a section under this id; otherwise they stay and
    // are what Save returns.
    void OnCreate() override {
        SaveManager::Instance()->Register(*this);
        if (auto saved = SaveManager::Instance()->LoadSave(*this))
            section = *saved;
    }
    // The check avoids asking for the manager's instance when it is already gone during teardown.
    void OnDestroy() override {
        if (SaveManager::Exists())
            SaveManager::Instance()->Unregister(*this);
    }

private:
    std::string id;
    // The ordered JSON type keeps keys in insertion order, which the byte-for-byte comparisons
    // depend on.
    nlohmann::ordered_json section;
};

// The order of sections and keys matters, since tests compare this text exactly. Level a is in
// progress, while b is completed and therefore also listed as awarded.
const std::string Example =
    R"({"game_manager":{"levels":[{"key":"a","data":{"colored_regions":"0;5;3","is_completed":false}},)"
    R"({"key":"b","data":{"colored_regions":"1;0;2","is_completed":true}}],"awarded":"b","unlocked":""},)"
    R"("currency_manager":{"amounts":{"coins":20,"hints":3}},)"
    R"("sound_manager":{"is_music_on":true,"is_sound_effects_on":false},)"
    R"("mobile_ads_manager":{"ads_removed":false,"consent_status":0}})";

struct SaveFileExampleTest : GameFixture {
    SaveFileExampleTest() {
        // The hook is set before a test calls Start. The defaults are empty objects, so any
        // content these two sections show later must have been read from the file.
        addSaveables = [](Engine::Scene& scene) {
            auto& o = scene.CreateObject("others");
            o.AddComponent<StandInSaveable>("sound_manager", nlohmann::ordered_json::object());
            o.AddComponent<StandInSaveable>("mobile_ads_manager", nlohmann::ordered_json::object());
        };
    }
};

} // namespace

TEST_F(SaveFileExampleTest, ReadingAndSavingTheExampleWritesItBackByteForByte) {
    WriteSave(Example);
    Start();
    EXPECT_TRUE(game->IsLevelPlaying("a"));
    EXPECT_TRUE(Level("b").LevelSaveData()->isCompleted);
    EXPECT_EQ(currencies->GetAmount("coins"), 20);
    // Pausing triggers a save, so the checks below see a file written by the game.
    scene->SetPaused(true);
    EXPECT_EQ(SavedText(), Example);
    EXPECT_EQ(TempDataDir::Read(dir.SaveFile()), SaveFileCodec::Encode(Example));
}

TEST_F(SaveFileExampleTest, PlayingToTheExampleStateWritesTheExample) {
    // The hint award is turned off and the starting amounts equal the example's, so completing b
    // must leave coins at 20 and hints at 3.
    catalogueSpec = {{"Animals", {{"a"}, {"b", 0}}}};
    awardHints = false;
    currencyInfos = {{"coins", 20, {}}, {"hints", 3, {}}};
    addSaveables = [](Engine::Scene& scene) {
        auto& o = scene.CreateObject("others");
        o.AddComponent<StandInSaveable>(
            "sound_manager", nlohmann::ordered_json{{"is_music_on", true}, {"is_sound_effects_on", false}});
        o.AddComponent<StandInSaveable>(
            "mobile_ads_manager", nlohmann::ordered_json{{"ads_removed", false}, {"consent_status", 0}});
    };
    Start();
    // Three of six regions are coloured, leaving a unfinished with "0;5;3". Level b below has just
    // three regions, and all are tapped, so it ends completed and awarded.
    Play("a", RowOfRegions(6));
    for (int region : {0, 5, 3})
        ASSERT_TRUE(Tap(3 + 10 * region, 3));
    Play("b", RowOfRegions(3));
    for (int region : {1, 0, 2})
        ASSERT_TRUE(Tap(3 + 10 * region, 3));
    scene.reset(); // the final save
    EXPECT_EQ(SavedText(), Example);
}

TEST_F(SaveFileExampleTest, SecondSaveWritesTheNewStateWhileLateRequestsAnswerFromTheFileAsRead) {
    WriteSave(Example);
    Start();
    scene->SetPaused(true);
    currencies->Give("coins", 5);
    game->UnlockLevel(Level("b"));
    // The second pause saves again although the scene was not resumed in between, writing 20 + 5 =
    // 25 coins.
    scene->SetPaused(true);
    const std::string text = SavedText();
    // The saved "" was read as the empty id, so the new id follows a separator.
    EXPECT_NE(text.find(R"("awarded":"b","unlocked":";b"})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("amounts":{"coins":25,"hints":3})"), std::string::npos) << text;
    // LoadSave still answers with the 20 coins read at the start, not the 25 now in the file, so
    // it cannot be used to look up current state.
    EXPECT_EQ(saves->LoadSave("currency_manager"),
              (nlohmann::ordered_json::parse(R"({"amounts":{"coins":20,"hints":3}})")));
}

TEST_F(SaveFileExampleTest, DamagedFileIsKeptAndTheGameStartsWithDefaults) {
    // The cut falls inside the record of b, after a's complete record, and the shortened text is
    // then encoded normally. The encoding is therefore intact, but the JSON is not, and even a's
    // whole record is not taken over.
    const std::string damaged = SaveFileCodec::Encode(Example.substr(0, 120));
    TempDataDir::Write(dir.SaveFile(), damaged);
    Start();
    EXPECT_TRUE(game->PlayedLevelIds().empty());
    EXPECT_EQ(currencies->GetAmount("coins"), 0); // starting amounts
    EXPECT_EQ(currencies->GetAmount("hints"), 3);
    auto kept = dir.FilesStartingWith("save.txt.damaged-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(TempDataDir::Read(kept[0]), damaged);
    Restart(); // the defaults were saved; the copy stays
    EXPECT_EQ(TempDataDir::Read(kept[0]), damaged);
    // The main file must again hold a readable document, separate from the damaged copy.
    EXPECT_EQ(SaveFileCodec::DecodeDocument(*TempDataDir::Read(dir.SaveFile())).has_value(), true);
}
