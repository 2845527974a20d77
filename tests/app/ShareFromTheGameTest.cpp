// The game scene headless on a shipped picture, with a desktop of its own: colour the picture to
// the end, press the completion layer's save button, and the Pictures folder holds a PNG of the
// picture at its own size in its palette colours; the named-app shares say they are not installed.
#include "PackagedGameFixture.h"
#include "engine/gfx/Text.h"
#include "game/GameManager.h"
#include "levels/LevelData.h"
#include "picture/PreviewScript.h"
#include "ui/game/GameScreen.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

#ifdef TW_PACKAGED_RESOURCES
struct ShareFromTheGame : PackagedGameFixture {
    // Tall enough that the capture container holds the 1024-pixel picture at its own size.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open("fox", 1080, 1920)); }
};

TEST_F(ShareFromTheGame, SavingAFinishedPictureLeavesItsPngInThePicturesFolder) {
    ASSERT_EQ(Run("frames 10\ncolour-all\nwait 1\nexpect-finished\ntap-object save_button\nwait 1\n"),
              Engine::ScriptRunner::Outcome::Finished);
    auto* screen = app->GetScene().FindComponent<GameScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->notificationText->GetText(), "Picture saved to device!");

    const std::string folder = home + "/Pictures/Tintwork";
    const auto files = FilesIn(folder);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].rfind("fox-", 0), 0u) << files[0];
    auto png = Engine::Image::LoadPng(folder + "/" + files[0]);
    ASSERT_TRUE(png);
    LevelData* level = GameManager::Instance()->ActiveLevelData();
    ASSERT_TRUE(level && level->LevelFileData());
    const LevelFileData& file = *level->LevelFileData();
    ASSERT_EQ(png->Width(), file.imageWidth);
    ASSERT_EQ(png->Height(), file.imageHeight);
    // Every region's tap point, well inside it, shows its palette colour (picture pixels are y-up).
    size_t checked = 0, matching = 0;
    for (const TapTarget& t : PreviewScript::Targets(file)) {
        if (t.margin < PreviewScript::WantedMargin)
            continue;
        const RgbaColor c = file.colors[size_t(file.regions[size_t(t.region)].colorIndex)];
        const Engine::Rgba8 want{uint8_t(std::lround(c.r * 255)), uint8_t(std::lround(c.g * 255)),
                                 uint8_t(std::lround(c.b * 255)), 255};
        const Engine::Rgba8 got = png->GetPixel(t.x, file.imageHeight - 1 - t.y);
        ++checked;
        matching +=
            std::abs(got.r - want.r) <= 1 && std::abs(got.g - want.g) <= 1 && std::abs(got.b - want.b) <= 1;
    }
    EXPECT_GT(checked, 10u);
    EXPECT_EQ(matching, checked);
}

TEST_F(ShareFromTheGame, TheNamedAppSharesSayTheyAreNotInstalled) {
    // The screen's handlers, as the completion layer's buttons call them.
    ASSERT_EQ(Run("frames 10\n"), Engine::ScriptRunner::Outcome::Finished);
    auto* screen = app->GetScene().FindComponent<GameScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->shareButtonsContainer->ActiveSelf());
    screen->OnTwitterButtonClicked();
    app->Step(2);
    EXPECT_EQ(screen->notificationText->GetText(), "Twitter is not installed");
    screen->OnInstagramButtonClicked();
    app->Step(2);
    EXPECT_EQ(screen->notificationText->GetText(), "Instagram is not installed");
}
#endif
