// The player's settings: read from and written to their save section, every setting surviving a
// restart, and a damaged section leaving every setting at its default.
#include "game/GameSettings.h"
#include "GameFixture.h"

#include <gtest/gtest.h>

namespace {
using namespace TestSupport;

// Parse updates the given values in place, returns whether the section was accepted and explains a
// refusal in why.
TEST(GameSettingsParse, ReadsSwitchesAndChoicesAndRefusesWrongKinds) {
    struct Case {
        const char* name;
        const char* json;
        bool ok;
        Setting setting;
        int value; // checked when ok
    };
    const Case cases[] = {
        {"empty section keeps defaults", "{}", true, Setting::AutoAdvance, 1},
        {"switch off", R"({"auto_advance":false})", true, Setting::AutoAdvance, 0},
        {"choice by id", R"({"number_size":"large"})", true, Setting::NumberSize, int(NumberSize::Large)},
        {"unknown keys are ignored", R"({"from_a_newer_game":3,"high_contrast":true})", true,
         Setting::HighContrast, 1},
        {"switch as a number", R"({"auto_advance":0})", false, Setting::AutoAdvance, 0},
        {"unknown option", R"({"finished_colours":"sideways"})", false, Setting::FinishedColours, 0},
        {"choice as a number", R"({"number_size":2})", false, Setting::NumberSize, 0},
        {"not an object", R"([true])", false, Setting::AutoAdvance, 0},
    };
    // Each case starts from fresh defaults, so an empty section must leave AutoAdvance at 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto values = GameSettings::Defaults();
        values[size_t(Setting::Vibration)] = 0; // a damaged section must not touch what it holds
        std::string why;
        EXPECT_EQ(GameSettings::Parse(nlohmann::ordered_json::parse(c.json), values, why), c.ok) << why;
        if (c.ok)
            EXPECT_EQ(values[size_t(c.setting)], c.value);
        else {
            EXPECT_FALSE(why.empty());
            // On a refusal the value put in beforehand must still be there: Parse may not reset
            // the values to defaults or leave them half changed.
            EXPECT_EQ(values[size_t(Setting::Vibration)], 0);
        }
    }
}

TEST(GameSettingsParse, EveryValueNameRoundTrips) {
    // Walks each option index of each setting, so a new setting or option is covered without
    // editing this test. Two options sharing a name would fail, since the name could lead back to
    // only one index.
    for (const SettingInfo& info : GameSettings::All())
        for (int v = 0; v < info.OptionCount(); ++v) {
            SCOPED_TRACE(std::string(info.key) + " " + std::to_string(v));
            EXPECT_EQ(GameSettings::ValueFromName(info, GameSettings::ValueName(info, v)), v);
        }
    EXPECT_FALSE(GameSettings::ValueFromName(GameSettings::Info(Setting::HighContrast), "yes"));
    EXPECT_EQ(GameSettings::FindByKey("nothing"), nullptr);
}

// Runs the settings component inside the full game scene, so that its section passes through the
// real save manager.
class GameSettingsTest : public GameFixture {
protected:
    GameSettings* settings = nullptr;
    // The hook must be set before Start, which calls it while building the scene. Restart calls it
    // again, so settings then points at the new component.
    void SetUp() override {
        addSaveables = [this](Engine::Scene& s) {
            settings = &s.CreateObject("settings").AddComponent<GameSettings>();
        };
        Start();
    }
};

TEST_F(GameSettingsTest, EverySettingSurvivesARestart) {
    std::vector<std::pair<Setting, int>> changed;
    settings->OnChanged().Add([&](Setting s, int v) { changed.emplace_back(s, v); });
    // Every setting moved off its default (a switch flipped, a choice to its next option).
    const auto moved = [](const SettingInfo& info) { return (info.defaultValue + 1) % info.OptionCount(); };
    // For a switch that is on by default this gives (1 + 1) % 2 = 0; for a choice on its last
    // option it wraps to the first.
    for (const SettingInfo& info : GameSettings::All())
        settings->Set(info.setting, moved(info));
    // One notice per setting, which also shows that each Set really changed a value.
    EXPECT_EQ(changed.size(), GameSettings::All().size());
    EXPECT_TRUE(saves->HasUnsavedChanges());
    // The old scene saves as it is destroyed, and the new one reads that file. The listener above
    // belonged to the old component, so it hears nothing from here on.
    Restart();
    for (const SettingInfo& info : GameSettings::All()) {
        SCOPED_TRACE(info.key);
        EXPECT_EQ(settings->Get(info.setting), moved(info));
        // The static accessor must agree with the component that is now alive.
        EXPECT_EQ(GameSettings::Value(info.setting), moved(info));
    }
}

TEST_F(GameSettingsTest, SettingTheSameValueOrOutOfRangeChangesNothingBeyondTheOptions) {
    int calls = 0;
    settings->OnChanged().Add([&](Setting, int) { ++calls; });
    settings->Set(Setting::AutoAdvance, 1); // already on
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(saves->HasUnsavedChanges());
    // Past the last option, so the value is clamped: 9 becomes Large.
    settings->Set(Setting::NumberSize, 9);
    EXPECT_EQ(settings->Get(Setting::NumberSize), int(NumberSize::Large));
    // Clamped to 0, which HighContrast already holds, so no notice is sent. The single call
    // counted below comes from NumberSize.
    settings->Set(Setting::HighContrast, -4);
    EXPECT_EQ(settings->Get(Setting::HighContrast), 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(GameSettingsTest, ADamagedSectionKeepsEveryDefaultAndTheFileIsKept) {
    settings->Set(Setting::HighContrast, 1);
    Restart();
    // Proves that the 1 reached the file and came back; without this, the 0 expected after the
    // damage could just mean it was never saved.
    ASSERT_EQ(settings->Get(Setting::HighContrast), 1);
    // The section rewritten by hand, while the game is not running, with a switch of the wrong kind.
    scene.reset();
    std::string text = SavedText();
    const std::string from = R"("high_contrast":true)";
    // The edit relies on the exact spelling of the saved JSON, so the test stops here if that text
    // is not found.
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, from.size(), R"("high_contrast":"very")");
    WriteSave(text);
    // No scene is alive at this point, so no final save overwrites the edited file before the new
    // scene reads it.
    Restart();
    EXPECT_EQ(settings->Get(Setting::HighContrast), 0);
    EXPECT_EQ(settings->Get(Setting::AutoAdvance), 1);
    EXPECT_FALSE(saves->KeptDamagedFilePath().empty());
}

// Needs a process with no settings component alive, hence the assertion first. The fixture tests
// meet this by destroying their scene when they end.
TEST(GameSettingsWithout, ValueAnswersTheDefaultWhenNoSettingsExist) {
    ASSERT_FALSE(GameSettings::Exists());
    for (const SettingInfo& info : GameSettings::All())
        EXPECT_EQ(GameSettings::Value(info.setting), info.defaultValue) << info.key;
}

} // namespace
