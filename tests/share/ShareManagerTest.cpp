/*
 * Tests ShareManager from a texture to the plugin call: the picture is written to one PNG under
 * the data folder and its path is handed to the current plugin. The first fixture uses a recording
 * plugin, so the tests can compare exact calls and choose the answers. The second runs the real
 * desktop plugin in a temporary home. Both install their plugin through NativePlugin's static
 * setter and must clear it in teardown, before the fixture that owns it is destroyed.
 */
#include "DesktopTestSupport.h"
#include "RecordingPlugin.h"

#include "../save/TempDataDir.h"
#include "common/Log.h"
#include "engine/Scene.h"
#include "engine/gfx/Texture.h"
#include "share/DesktopSharePlugin.h"
#include "share/ISharePlugin.h"
#include "share/NativePlugin.h"
#include "share/ShareManager.h"

#include <csignal>
#include <sys/resource.h>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;
using ShareTest::RecordingPlugin;

namespace {
// A 3 x 2 opaque picture named like a level.
std::unique_ptr<Engine::Texture> Picture(Engine::Rgba8 c = {200, 100, 50, 255}) {
    // One corner pixel differs from the fill, so a decoded file that was flipped or mirrored would
    // not match.
    auto t = std::make_unique<Engine::Texture>(3, 2, Engine::TextureFormat::Rgb24, c);
    t->SetPixel(0, 0, {1, 2, 3, 255});
    t->Apply();
    // The name travels with the picture: it becomes the gallery title and the start of the saved
    // file's name in the tests below.
    t->SetName("fox");
    return t;
}
} // namespace

struct Sharing : ::testing::Test {
    TestSupport::TempDataDir data;
    Engine::Scene scene;
    RecordingPlugin plugin;
    ShareManager* manager = nullptr;
    void SetUp() override {
        // The description is set while the component is being added; the gallery test expects it
        // as the last part of the recorded call.
        manager = &scene.CreateObject("share").AddConfigured<ShareManager>(
            [](ShareManager& m) { m.androidGallaryImageDescription = "Coloured in Tintwork"; });
        NativePlugin::SetPlugin(&plugin);
    }
    void TearDown() override { NativePlugin::SetPlugin(nullptr); }
    std::string SharedImage() const { return data.Path() + "/images/share_image.png"; }
};

TEST_F(Sharing, TheFirstShareMakesTheImagesFolderAndLaterSharesReplaceTheOneFile) {
    // Creating the manager alone must not make the folder; the first share does.
    EXPECT_FALSE(std::filesystem::exists(data.Path() + "/images"));
    ASSERT_TRUE(manager->ShareToTwitter(*Picture()));
    EXPECT_EQ(plugin.calls, std::vector<std::string>{"twitter " + SharedImage()});
    ASSERT_TRUE(manager->ShareToOther(*Picture({9, 8, 7, 255})));
    EXPECT_EQ(ShareTest::DesktopHome::FilesIn(data.Path() + "/images"),
              std::vector<std::string>{"share_image.png"});
    // The file holds the latest picture, as 24-bit RGB.
    const std::string bytes = ShareTest::DesktopHome::Read(SharedImage());
    // Index 25 follows the 8-byte signature, 4 bytes of length, 4 of type, 4 each of width and
    // height, and 1 of bit depth.
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[25], 2) << "PNG colour type 2: RGB without alpha";
    auto decoded = Engine::Image::LoadPng(SharedImage());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Width(), 3);
    EXPECT_EQ(decoded->Height(), 2);
    EXPECT_EQ(decoded->GetPixel(0, 0), (Engine::Rgba8{1, 2, 3, 255}));
    // This pixel tells the two shares apart, since both pictures have the same corner: the first
    // would give 200, 100, 50 here.
    EXPECT_EQ(decoded->GetPixel(2, 1), (Engine::Rgba8{9, 8, 7, 255}));
}

TEST_F(Sharing, AnAppThatIsNotInstalledAnswersFalse) {
    plugin.installed = false;
    EXPECT_FALSE(manager->ShareToTwitter(*Picture()));
    EXPECT_FALSE(manager->ShareToInstagram(*Picture()));
    // A missing app is told by the false answer alone, with no failure text.
    EXPECT_EQ(manager->FailureMessage(), "");
}

TEST_F(Sharing, ASaveWithPermissionGoesToTheGalleryAndAnswersAtOnce) {
    std::vector<bool> answers;
    manager->SaveImageToPhotos(*Picture(), [&](bool ok) { answers.push_back(ok); });
    // The answer is checked with no frame stepped in between, so the callback must run before
    // SaveImageToPhotos returns.
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(plugin.calls,
              (std::vector<std::string>{"permission android.permission.WRITE_EXTERNAL_STORAGE",
                                        "gallery " + SharedImage() + " | fox | Coloured in Tintwork"}));
}

TEST_F(Sharing, ASaveWithoutPermissionNeverCallsTheGalleryAndAnswersFalse) {
    plugin.granted = false;
    std::vector<bool> answers;
    manager->SaveImageToPhotos(*Picture(), [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(plugin.calls, std::vector<std::string>{"permission android.permission.WRITE_EXTERNAL_STORAGE"});
    EXPECT_EQ(manager->FailureMessage(), ""); // a permission: the game shows its popup
    // Permission is asked before the picture is written, so a refusal leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(SharedImage()));
}

TEST_F(Sharing, AGalleryThatFailsAnswersFalseWithAMessage) {
    plugin.succeeds = false;
    LogCapture cap;
    // Starts as true so that a callback that never runs fails the test.
    bool answer = true;
    manager->SaveImageToPhotos(*Picture(), [&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);
    // The plugin's own error text is appended to the manager's message.
    EXPECT_EQ(manager->FailureMessage(), "The picture could not be saved to the device: it broke");
}

TEST_F(Sharing, ADataDirectoryThatIsAFileFailsEveryShareWithoutCallingThePlugin) {
    const std::string notADir = data.Path() + "/a-file";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // becomes the data directory.
    std::ofstream(notADir) << "I am a file";
    Engine::Storage::SetDataDir(notADir);
    LogCapture cap;
    EXPECT_FALSE(manager->ShareToOther(*Picture()));
    EXPECT_EQ(manager->FailureMessage(),
              "The picture could not be saved: cannot write to " + notADir + "/images");
    EXPECT_FALSE(manager->ShareToTwitter(*Picture()));
    bool answer = true;
    manager->SaveImageToPhotos(*Picture(), [&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);
    // Only the permission question reached the plugin.
    EXPECT_EQ(plugin.calls, std::vector<std::string>{"permission android.permission.WRITE_EXTERNAL_STORAGE"});
    EXPECT_EQ(ShareTest::DesktopHome::Read(notADir), "I am a file");
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "[ShareManager] Cannot make the folder " + notADir +
                                                  "/images: Not a directory"));
}

TEST_F(Sharing, AFullDiskFailsTheShareAndLeavesTheSaveFileAsItWas) {
    // A file size limit stands in for a full disk: writes past it fail as they would with ENOSPC.
    const std::string saveFile = data.SaveFile();
    std::ofstream(saveFile) << "the player's progress";
    // Puts a good image in place first, so the failed share has something it could damage.
    ASSERT_TRUE(manager->SaveImageForSharing(*Picture()));
    // The size limit applies to a whole process, so it is set in a child and the test runner keeps
    // its own.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The default action of SIGXFSZ ends the process; ignored, the write returns an error that
        // the manager can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Ten bytes cannot hold even the PNG header, so the write is sure to fail.
        rlimit limit{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The child reports through its exit code, and _exit skips the destructors and exit
        // handlers that belong to the parent's copy of the fixture.
        const bool failed =
            !manager->ShareToOther(*Picture()) && plugin.calls.empty() &&
            manager->FailureMessage() == "The picture could not be saved: cannot write " + SharedImage();
        ::_exit(failed ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal fails here too, not only one that exits with 1.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ShareTest::DesktopHome::Read(saveFile), "the player's progress");
    // The earlier image is still whole, and no temporary file is left.
    EXPECT_TRUE(Engine::Image::LoadPng(SharedImage()));
    EXPECT_EQ(ShareTest::DesktopHome::FilesIn(data.Path() + "/images"),
              std::vector<std::string>{"share_image.png"});
}

TEST_F(Sharing, APermissionAnswerWithNoSaveWaitingDoesNothing) {
    LogCapture cap;
    // Neither a grant nor a refusal may reach the plugin when no save is pending.
    manager->OnPhotosPermissionGranted("true");
    manager->OnPhotosPermissionGranted("false");
    EXPECT_TRUE(plugin.calls.empty());
    EXPECT_TRUE(
        cap.Contains(LogLevel::Info, "[ShareManager] A permission answer came with no save waiting for it."));
}

struct SharingOnTheDesktop : ShareTest::DesktopHome {
    TestSupport::TempDataDir data;
    Engine::Scene scene;
    DesktopSharePlugin plugin;
    ShareManager* manager = nullptr;
    void SetUp() override {
        // The base prepares the home first, and teardown runs in the opposite order, dropping the
        // plugin before the home goes.
        DesktopHome::SetUp();
        manager = &scene.CreateObject("share").AddComponent<ShareManager>();
        NativePlugin::SetPlugin(&plugin);
    }
    void TearDown() override {
        NativePlugin::SetPlugin(nullptr);
        DesktopHome::TearDown();
    }
};

TEST_F(SharingOnTheDesktop, AMissingOpenerSaysWhereTheImageWasSaved) {
    // With PATH pointing at an empty folder, no program can be found to open the image.
    const std::string empty = root + "/empty-bin";
    std::filesystem::create_directories(empty);
    ::setenv("PATH", empty.c_str(), 1);
    LogCapture cap;
    EXPECT_FALSE(manager->ShareToOther(*Picture()));
    EXPECT_EQ(manager->FailureMessage(),
              "The picture could not be opened; it was saved to " + data.Path() + "/images/share_image.png");
    // The image stays readable although opening it failed, so the path in the message is of use to
    // the player.
    EXPECT_TRUE(Engine::Image::LoadPng(data.Path() + "/images/share_image.png"));
}

TEST_F(SharingOnTheDesktop, ASaveToTheDeviceLandsInPicturesAsThePicture) {
    bool answer = false;
    manager->SaveImageToPhotos(*Picture(), [&](bool ok) { answer = ok; });
    ASSERT_TRUE(answer);
    const auto files = FilesIn(home + "/Pictures/Tintwork");
    ASSERT_EQ(files.size(), 1u);
    // Finding the prefix at position 0 means the name starts with it; the rest of the name is left
    // open.
    EXPECT_EQ(files[0].rfind("fox-", 0), 0u);
    auto decoded = Engine::Image::LoadPng(home + "/Pictures/Tintwork/" + files[0]);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->GetPixel(0, 0), (Engine::Rgba8{1, 2, 3, 255}));
}
