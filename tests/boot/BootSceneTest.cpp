// The game binary's start through the boot scene, in-process and headless, against a local
// server: offline (the error window, "Play offline"), online (the remote version shown, the next
// scene five seconds after the document), and the desktop default (no addresses: the next scene
// in the first frame). Screenshots go to the build folder (test-shots/boot).
#include "app/AppMain.h"
#include "app/CommandLine.h"
#include "boot/DataLoader.h"
#include "common/Log.h"
#include "engine/Image.h"
#include "engine/net/LocalHttpServer.h"
#include "levels/LevelFileData.h"
#include "levels/LevelFileWriter.h"
#include "levels/RectRegion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

namespace {

struct BootRun : ::testing::Test {
    TestNet::LocalHttpServer server;
    std::string shots = std::string(TW_BINARY_DIR) + "/test-shots/boot/";
    LogCapture log;

    void SetUp() override {
        std::filesystem::create_directories(shots);
        WriteOneLevelCatalogue();
        server.Text("/ads.json", R"({"version": "remote 4.2", "admobId": "app-remote"})");
    }
    // The game needs a catalogue with a picture that opens (it never falls back to the gallery): a
    // one-picture catalogue in this test's resource root.
    static void WriteOneLevelCatalogue() {
        const std::filesystem::path root = TW_BOOT_TEST_RESOURCES;
        std::filesystem::create_directories(root / "levels");
        LevelFileData file;
        file.imageWidth = 40;
        file.imageHeight = 40;
        file.colors = {RgbaColor(0.9f, 0.4f, 0.3f)};
        file.regions = {RectRegion(0, 0, 2, 2, 38, 38)};
        const auto bytes = LevelFileWriter::Write(file);
        // The tests of this suite run as parallel processes over the same root: each file is
        // written aside and renamed into place, so a reader never sees half of one.
        auto put = [&](const char* path, const std::string& text) {
            const std::filesystem::path aside = root / (std::string(path) + "." + std::to_string(::getpid()));
            std::ofstream(aside, std::ios::binary) << text;
            std::filesystem::rename(aside, root / path);
        };
        put("levels/square_bytes", std::string(bytes.begin(), bytes.end()));
        put("levels/square.txt", "square\nlevels/square");
        put("catalogue.json", R"({"awardHints": true, "categories": [{"displayName": "Shapes", "levels": [)"
                              R"({"levelFile": "levels/square.txt", "coinsToAward": 10}]}]})");
    }
    int Run(const std::vector<std::string>& flags, const std::string& script) {
        const std::string scriptPath =
            shots + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".script";
        std::ofstream(scriptPath) << script;
        std::vector<std::string> args = {"--headless", "--resources",  TW_BOOT_TEST_RESOURCES,
                                         "--data-dir", shots + "data", "--script",
                                         scriptPath};
        args.insert(args.end(), flags.begin(), flags.end());
        std::string error;
        auto cl = CommandLine::Parse(args, error);
        EXPECT_TRUE(cl) << error;
        return cl ? RunApp(*cl) : 1;
    }
    Engine::Image Load(const std::string& name) {
        auto image = Engine::Image::LoadPng(shots + name);
        EXPECT_TRUE(image) << name;
        return image ? *image : Engine::Image();
    }
};

bool Same(const Engine::Image& a, const Engine::Image& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); y += 4)
        for (int x = 0; x < a.Width(); x += 4)
            if (!(a.GetPixel(x, y) == b.GetPixel(x, y)))
                return false;
    return true;
}

} // namespace

TEST_F(BootRun, OfflineTheErrorWindowShowsAndPlayOfflineReachesTheGame) {
    const std::string s = shots;
    ASSERT_EQ(Run({"--boot-probe", server.Url("/status/299"), "--boot-document", server.Url("/ads.json")},
                  "frames 2\nsettle 20\nframes 20\nscreenshot " + s +
                      "offline-540x960.png\ntap 270 546\nframes 5\nscreenshot " + s +
                      "after-offline-540x960.png\n"),
              0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "no internet "));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[DataLoader] Playing offline, ads are off for this run"));
    EXPECT_TRUE(DataLoader::PlayingOffline());
    DataLoader::SetPlayingOffline(false);
    // The window's card is white in the middle of the dimmed splash; after the tap the splash is gone.
    const Engine::Image offline = Load("offline-540x960.png"), after = Load("after-offline-540x960.png");
    EXPECT_EQ(offline.GetPixel(100, 340), (Engine::Rgba8{255, 255, 255, 255}));
    EXPECT_NE(after.GetPixel(20, 900), offline.GetPixel(20, 900));
}

TEST_F(BootRun, OnlineTheVersionShowsAndTheGameFollowsFiveSecondsLater) {
    const std::string s = shots;
    ASSERT_EQ(Run({"--boot-probe", server.Url("/status/298"), "--boot-document", server.Url("/ads.json")},
                  "frames 2\nsettle 20\nframes 30\nscreenshot " + s +
                      "online-540x960.png\nwait 4\nscreenshot " + s +
                      "online-4s-540x960.png\nwait 1.5\nscreenshot " + s + "online-game-540x960.png\n"),
              0);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "no internet "));
    const Engine::Image first = Load("online-540x960.png"), waiting = Load("online-4s-540x960.png"),
                        game = Load("online-game-540x960.png");
    EXPECT_TRUE(Same(first, waiting)); // still the splash four seconds on
    EXPECT_FALSE(Same(first, game));
}

TEST_F(BootRun, TheDesktopDefaultGoesStraightToTheGame) {
    const std::string s = shots;
    ASSERT_EQ(Run({}, "frames 2\nscreenshot " + s + "default-540x960.png\n"), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, " ads empty"));
    EXPECT_FALSE(log.Contains(LogLevel::Info, "no internet "));
}
