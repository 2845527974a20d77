// The save is written a few seconds of play after a change, so a killed process loses seconds.
#include "GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
using namespace TestSupport;

// The tests share the fixture's save file, and time advances only when Seconds steps the scene, so
// nothing waits on the real clock.
class AutosaveTest : public GameFixture {
protected:
    void SetUp() override {
        Start();
        // Each timing below is chosen around this value: 1.9 s falls short of it, while 1.9 + 0.2
        // = 2.1 s passes it.
        saves->autosaveDelay = 2;
    }
    bool Saved() { return std::filesystem::exists(dir.SaveFile()); }
    void Seconds(double s) {
        // The 1e-9 absorbs rounding in the summed steps, which could otherwise add one frame too
        // many.
        for (double t = 0; t < s - 1e-9; t += clock.Step())
            scene->Step(clock);
    }
};

TEST_F(AutosaveTest, AColouredRegionIsWrittenAfterTheDelayAndNotBefore) {
    Play("a", RowOfRegions(2));
    ASSERT_TRUE(Tap(3, 3));
    EXPECT_TRUE(saves->HasUnsavedChanges());
    Seconds(1.9);
    EXPECT_FALSE(Saved());
    Seconds(0.2);
    ASSERT_TRUE(Saved());
    EXPECT_FALSE(saves->HasUnsavedChanges());
    EXPECT_NE(SavedText().find(R"("colored_regions":"0")"), std::string::npos) << SavedText();
    const auto infos = log.Texts(LogLevel::Info);
    EXPECT_TRUE(std::any_of(infos.begin(), infos.end(),
                            [](const std::string& t) { return t.starts_with("[SaveManager] Saved "); }));
}

TEST_F(AutosaveTest, KeepsColouringDoesNotPostponeTheSave) {
    // The delay runs from the first unsaved change: steady play still saves every few seconds.
    Play("a", RowOfRegions(30));
    // 21 taps at 0.1 s each make 2.1 s, but no pause reaches 2 s, so a delay restarted by every
    // tap would leave no file.
    for (int i = 0; i < 21; ++i) {
        ASSERT_TRUE(Tap(3 + 10 * i, 3));
        Seconds(0.1);
    }
    ASSERT_TRUE(Saved());
    // The value is matched without its closing quote, because how many regions the save caught
    // depends on the frame it was written in.
    EXPECT_NE(SavedText().find(R"("colored_regions":"0;1;2;)"), std::string::npos) << SavedText();
}

TEST_F(AutosaveTest, EveryKindOfChangeSchedulesTheSave) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"coins given", [&] { currencies->Give("coins", 3); }},
        {"hint spent", [&] { currencies->TrySpend("hints", 1); }},
        {"unlocked", [&] { game->UnlockLevel(Level("b")); }},
        {"deleted", [&] { game->DeleteLevelSaveData(Level("a")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Outlasts the 2 s delay, so the previous case's change is written before this one is
        // measured.
        Seconds(3);
        ASSERT_FALSE(saves->HasUnsavedChanges());
        c.change();
        EXPECT_TRUE(saves->HasUnsavedChanges());
        Seconds(2.05);
        EXPECT_FALSE(saves->HasUnsavedChanges());
    }
}

TEST_F(AutosaveTest, NoChangeWritesNothing) {
    Seconds(10);
    EXPECT_FALSE(Saved());
}

} // namespace
