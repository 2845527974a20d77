/*
 * Writes a level out as a PNG, through the "capture" script step and by a direct call, and reads
 * the file back to check its size and pixels. The fixture makes a two-region level the active one
 * of a game manager, which is where the script step finds it, and gives each test an output path
 * of its own. The last test starts an export before the level's file data is there.
 */
#include "ShareTestSupport.h"

#include "common/Log.h"
#include "engine/sdl/ScriptRunner.h"
#include "game/GameManager.h"
#include "share/CaptureExport.h"

#include <filesystem>
#include <unistd.h>

using namespace ShareTest;

namespace {
// The process id keeps runs at the same time apart, and the test's name keeps the tests of one run
// apart.
std::string TempPng(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("tw-export-" + std::to_string(::getpid()) + "-" + name))
        .string();
}
} // namespace

struct Export : CaptureScene {
    GameManager* game = nullptr;
    std::unique_ptr<LevelData> level = TwoRegionLevel("export", 80, 40);
    std::string out;
    void SetUp() override {
        CaptureScene::SetUp();
        game = &app.GetScene().CreateObject("game").AddComponent<GameManager>();
        game->SetActiveLevelData(level.get());
        out = TempPng(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        // The manager was given a raw pointer to a level this fixture owns, so it lets go while
        // the level is still alive.
        game->SetActiveLevelData(nullptr);
        std::filesystem::remove(out);
    }
};

TEST_F(Export, TheScriptStepWritesTheActiveLevelAsA24BitPngOfThePicturesColours) {
    Engine::ScriptRunner runner;
    CaptureExport::AddScriptSteps(runner);
    ASSERT_TRUE(runner.Load("frames 1\ncapture " + out + "\n"));
    ASSERT_EQ(runner.Run(app.GetApp(), app.Clock()), Engine::ScriptRunner::Outcome::Finished);
    auto png = Engine::Image::LoadPng(out);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->Width(), 80);
    EXPECT_EQ(png->Height(), 40);
    EXPECT_EQ(png->GetPixel(20, 20), Red8);
    // The right half belongs to the region that is not coloured yet, so it is white; x = 40 of 80
    // is the dark line between the halves.
    EXPECT_EQ(png->GetPixel(60, 20), White8);
    EXPECT_EQ(png->GetPixel(40, 20), Black8);
    // Byte 25 follows the 8-byte signature, the header chunk's length and type (4 + 4), width and
    // height (4 + 4) and the bit depth (1).
    EXPECT_EQ(DesktopBytes(out)[25], 2); // colour type RGB
}

TEST_F(Export, WithoutAnActiveLevelOrAWritableFileTheStepFails) {
    Engine::ScriptRunner runner;
    CaptureExport::AddScriptSteps(runner);
    LogCapture cap;
    // A level is active here, so this failure comes from the path alone.
    ASSERT_TRUE(runner.Load("capture /no/such/folder/x.png\n"));
    EXPECT_EQ(runner.Run(app.GetApp(), app.Clock()), Engine::ScriptRunner::Outcome::Failed);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "[CaptureExport] Cannot write /no/such/folder/x.png"));
    game->SetActiveLevelData(nullptr);
    // A runner whose run has failed can load another script and run again.
    ASSERT_TRUE(runner.Load("capture " + out + "\n"));
    EXPECT_EQ(runner.Run(app.GetApp(), app.Clock()), Engine::ScriptRunner::Outcome::Failed);
    EXPECT_TRUE(
        cap.Contains(LogLevel::Error, "[CaptureExport] No level is being played; nothing to capture."));
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(Export, TheExportWaitsForTheLevelToLoad) {
    // The copy has to be taken before the next line, which leaves the level without file data to
    // copy from.
    auto file = std::make_unique<LevelFileData>(*level->LevelFileData());
    level->SetLevelFileData(nullptr);
    // Attached a few frames later, as a load manager would.
    int frames = 0;
    struct Attach : Engine::Component {
        LevelData* level = nullptr;
        std::unique_ptr<LevelFileData> file;
        int* frames = nullptr;
        void OnUpdate() override {
            // Equality, not "at least": the file is moved away on the fifth update and must not be
            // handed over again.
            if (++*frames == 5)
                level->SetLevelFileData(std::move(file));
        }
    };
    auto& attach = app.GetScene().CreateObject("attach").AddComponent<Attach>();
    attach.level = level.get();
    attach.file = std::move(file);
    attach.frames = &frames;
    // Nothing else steps the app in this test, so the export itself has to run the frames that
    // bring the data.
    ASSERT_TRUE(CaptureExport::CaptureToPng(app.GetApp(), app.Clock(), *level, out));
    EXPECT_GE(frames, 5);
    auto png = Engine::Image::LoadPng(out);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->GetPixel(20, 20), Red8);
}
