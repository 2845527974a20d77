// The time-lapse popup in the game scene, headless on a shipped picture with a desktop of its own:
// a finished picture's completion layer opens it, the replay paints each region in place (no
// picture image is rebuilt while it plays) in colouring order, and "Save GIF" / "Save frames" leave
// the time-lapse in the Pictures folder and say where.
#include "PackagedGameFixture.h"
#include "engine/gfx/Text.h"
#include "game/GameManager.h"
#include "levels/LevelData.h"
#include "levels/LevelFileData.h"
#include "picture/PictureCreator.h"
#include "picture/PictureImage.h"
#include "timelapse/TimeLapseFixture.h"
#include "ui/popups/PopupManager.h"
#include "ui/timelapse/TimeLapsePopup.h"

#include <gtest/gtest.h>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

#ifdef TW_PACKAGED_RESOURCES
namespace {
struct TimeLapseFromTheGame : PackagedGameFixture {
    // 20 frames a second: the replay's pacing is in seconds, and fewer frames keep the test quick.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open("turtle", 1080, 1920, 1.0 / 20)); }
    TimeLapsePopup& Popup() { return *app->GetScene().FindComponent<TimeLapsePopup>(); }
};
} // namespace

TEST_F(TimeLapseFromTheGame, TheFinishedPictureReplaysInItsColouringOrderAndSavesToThePicturesFolder) {
    ASSERT_EQ(Run("frames 10\ncolour-all\nwait 1\nexpect-finished\ntap-object timelapse_button\nframes 2\n"
                  "expect-popup timelapse\n"),
              Engine::ScriptRunner::Outcome::Finished);
    TimeLapsePopup& popup = Popup();
    LevelData* level = GameManager::Instance()->ActiveLevelData();
    ASSERT_TRUE(level && level->LevelFileData());
    ASSERT_TRUE(popup.IsPlaying());
    EXPECT_EQ(popup.Plan().Order(), level->LevelSaveData()->coloredRegions.Values());
    ASSERT_GT(popup.Plan().RegionCount(), 20u);

    // While it plays, regions appear one by one in the order and are painted in place.
    std::vector<int> builds;
    for (PictureImage* image : popup.pictureCreator->PictureImages())
        builds.push_back(image->BuildCount());
    size_t last = 0;
    for (int f = 0; f < 20 * 8 && popup.IsPlaying(); ++f) {
        app->Step();
        EXPECT_GE(popup.Shown(), last);
        last = popup.Shown();
        EXPECT_EQ(popup.Shown(), popup.Plan().ShownAt(popup.Seconds()));
    }
    EXPECT_FALSE(popup.IsPlaying());
    EXPECT_EQ(popup.Shown(), popup.Plan().RegionCount());
    EXPECT_LE(popup.Seconds(), TimeLapsePlan::MaxSeconds + 0.1);
    for (size_t i = 0; i < builds.size(); ++i)
        EXPECT_EQ(popup.pictureCreator->PictureImages()[i]->BuildCount(), builds[i])
            << "picture image " << i << " was rebuilt during the replay";

    // Play at the end plays it again from the uncoloured picture.
    popup.TogglePlaying();
    EXPECT_TRUE(popup.IsPlaying());
    EXPECT_EQ(popup.Shown(), 0u);

    ASSERT_EQ(
        // Each save runs on a worker; settle waits for it, and the next frames hand the file on.
        Run("tap-object timelapse_gif_button\nsettle 60\nframes 2\ntap-object timelapse_frames_button\n"
            "settle 60\nframes 2\n"),
        Engine::ScriptRunner::Outcome::Finished);
    const std::string folder = home + "/Pictures/Tintwork";
    const auto files = FilesIn(folder);
    ASSERT_EQ(files.size(), 2u) << "the GIF and the folder of frames";
    const std::string gifName = files[0].find(".gif") != std::string::npos ? files[0] : files[1];
    const std::string framesName = files[0] == gifName ? files[1] : files[0];
    EXPECT_EQ(gifName.rfind("turtle-timelapse-", 0), 0u) << gifName;
    EXPECT_EQ(popup.statusText->GetText(), "Saved the frames in ~/Pictures/Tintwork as " + framesName);
    std::string error;
    const std::string bytes = Read(folder + "/" + gifName);
    auto gif = TimeLapseTest::Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), error);
    ASSERT_TRUE(gif) << error;
    EXPECT_EQ(gif->width, 512);
    EXPECT_EQ(int(gif->shown.size()), popup.Plan().FrameCount());
    EXPECT_EQ(int(FilesIn(folder + "/" + framesName).size()), popup.Plan().FrameCount());
}
#endif
