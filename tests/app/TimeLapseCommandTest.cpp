// tintwork --level ID --export-gif FILE / --export-frames DIR, run in-process on a shipped picture:
// the order replayed is the one saved in the data folder, or the one a script coloured; the frames
// show the regions in that order; bad requests fail with a clear message and status 1.
#include "app/AppMain.h"
#include "app/CommandLine.h"
#include "engine/Resources.h"
#include "levels/LevelFileParser.h"
#include "picture/PreviewScript.h"
#include "save/SaveFileCodec.h"
#include "save/TempDataDir.h"
#include "timelapse/TimeLapseFixture.h"
#include "timelapse/TimeLapsePlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;
namespace fs = std::filesystem;

#ifdef TW_PACKAGED_RESOURCES
namespace {
// Exports are checked against expectations worked out apart from the app: SetUp parses the level
// file itself, and Roomy picks points in it whose colour is easy to predict. A test fixes a
// colouring order, either through SaveProgress or through a script of taps, and Run then passes it
// through the real command line and RunApp. The exported images are read back, and ExpectShows
// compares the picked points with the part of the order each frame should have reached.
// SaveProgress has to come before the Run that reads it, and out and err hold only the latest
// Run's text.
constexpr const char* Level = "turtle";

// The resource root is read when the fixture is constructed, before a Run can pass its own
// --resources, so TearDown can put it back for later tests in the same process.
struct TimeLapseCommand : ::testing::Test {
    TestSupport::TempDataDir data;
    std::string previousRoot = Engine::Resources::Root();
    LevelFileData file;
    std::string out, err;

    void SetUp() override {
        std::ifstream in(std::string(TW_PACKAGED_RESOURCES) + "/levels/" + Level + "_bytes",
                         std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        // A failed assertion here keeps the test body from running, so the tests can use file
        // without checking it.
        LevelFileParseResult parsed = LevelFileParser::Parse(bytes);
        ASSERT_TRUE(parsed.Ok()) << parsed.error;
        file = *parsed.data;
    }
    void TearDown() override { Engine::Resources::SetRoot(previousRoot); }

    // Returns the app's exit status, or -1 when the arguments don't parse, which matches neither
    // the 0 nor the 1 that the tests expect. The parse check is an EXPECT because an ASSERT can't
    // be used in a function that returns a value.
    int Run(std::vector<std::string> extra) {
        std::vector<std::string> args = {"--resources", TW_PACKAGED_RESOURCES, "--data-dir", data.Path()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        auto cl = CommandLine::Parse(args, error);
        EXPECT_TRUE(cl) << error;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = cl ? RunApp(*cl) : -1;
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        return status;
    }
    // Order {7, 3, 12} is stored as "7;3;12", so the position in the string carries the colouring
    // order. The level is marked as not completed even when the order covers all its regions.
    void SaveProgress(const std::string& levelId, const std::vector<int32_t>& order) {
        std::string joined;
        for (int32_t id : order)
            joined += (joined.empty() ? "" : ";") + std::to_string(id);
        const std::string json = R"({"game_manager":{"levels":[{"key":")" + levelId +
                                 R"(","data":{"colored_regions":")" + joined +
                                 R"(","is_completed":false}}],"awarded":"","unlocked":""}})";
        TestSupport::TempDataDir::Write(data.SaveFile(), SaveFileCodec::Encode(json));
    }
    // Tap targets of large regions (their number, at the centre of the largest circle inside them,
    // is drawn at 40 pixels or more), one per region, in list order.
    std::vector<TapTarget> Roomy() const {
        std::vector<TapTarget> targets;
        // A target's region number indexes file.regions directly, which relies on region ids being
        // equal to their positions in the list.
        for (const TapTarget& t : PreviewScript::Targets(file))
            if (t.margin >= PreviewScript::WantedMargin && file.regions[size_t(t.region)].numberSize >= 40)
                targets.push_back(t);
        return targets;
    }
    // Checks that an image of the picture at scale s shows exactly the first `shown` of order.
    void ExpectShows(const Engine::Image& image, float s, const std::vector<int32_t>& order, size_t shown,
                     const std::vector<TapTarget>& probes, const std::string& what) const {
        for (const TapTarget& t : probes) {
            // Only the first `shown` entries are searched, so shown must not exceed order.size().
            // With order {7, 3, 12} and shown 2, regions 7 and 3 must be coloured and 12 still
            // white.
            const bool coloured = std::find(order.begin(), order.begin() + std::ptrdiff_t(shown), t.region) !=
                                  order.begin() + std::ptrdiff_t(shown);
            const Region& region = file.regions[size_t(t.region)];
            const Engine::Rgba8 want = coloured ? TimeLapseTest::Bytes(file.colors[size_t(region.colorIndex)])
                                                : Engine::Rgba8{255, 255, 255, 255};
            // Targets count y upwards and image rows count down, hence the flip. Half a pixel is
            // added to scale from the pixel's centre: in a picture 1024 high at scale 0.5, y 0
            // gives 1023.5 * 0.5 = 511.75, which is row 511, the last one.
            const int x = int((float(t.x) + 0.5f) * s),
                      y = int((float(file.imageHeight - 1 - t.y) + 0.5f) * s);
            EXPECT_EQ(image.GetPixel(x, y), want) << what << ": region " << t.region << " after " << shown;
        }
    }
};
} // namespace

TEST_F(TimeLapseCommand, TheSavedOrderReplaysFrameByFrame) {
    const std::vector<TapTarget> probes = Roomy();
    ASSERT_GE(probes.size(), 4u);
    // The roomy regions last-first, then the rest of the level's regions.
    std::vector<int32_t> order;
    // Going backwards makes the saved order differ from the file's list order, so a replay that
    // ignored the save would fail the probes.
    for (auto it = probes.rbegin(); it != probes.rend(); ++it)
        order.push_back(it->region);
    // Regions with a negative colour index are left out, and the search through order keeps the
    // roomy ones from being added twice.
    for (const Region& r : file.regions)
        if (r.colorIndex >= 0 && std::find(order.begin(), order.end(), r.id) == order.end())
            order.push_back(r.id);
    SaveProgress(Level, order);
    const std::string frames = data.Path() + "/frames";
    ASSERT_EQ(Run({"--level", Level, "--export-frames", frames}), 0) << err;
    // Built from the same order as the save, the plan supplies the expected frame count and how
    // many regions each frame shows.
    const TimeLapsePlan plan(order);
    EXPECT_NE(out.find("wrote the time-lapse of turtle as PNG frames (512 x 512, " +
                       std::to_string(plan.FrameCount()) + " frames, " + std::to_string(order.size()) +
                       " regions"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(" to " + frames), std::string::npos) << out;
    // Frame files are numbered from 0 with four digits, so 7 is frame-0007.png and 42 is
    // frame-0042.png. The padding chosen here fits numbers below 100.
    for (int f = 0; f < plan.FrameCount(); ++f) {
        std::string error;
        auto image = Engine::Image::LoadPng(
            frames + "/frame-" + std::string(f < 10 ? "000" : "00") + std::to_string(f) + ".png", &error);
        ASSERT_TRUE(image) << error;
        ASSERT_EQ(image->Width(), 512);
        ExpectShows(*image, 512.0f / float(file.imageWidth), order, plan.ShownAfterStep(f), probes,
                    "frame " + std::to_string(f));
    }
    // No file may follow the last planned frame.
    EXPECT_FALSE(fs::exists(frames + "/frame-" + std::string(plan.FrameCount() < 10 ? "000" : "00") +
                            std::to_string(plan.FrameCount()) + ".png"));
}

TEST_F(TimeLapseCommand, AScriptsColouringOrderBecomesTheGif) {
    const std::vector<TapTarget> probes = Roomy();
    // With three or more probes the last, first and middle are distinct: three give indices 2, 0
    // and 1. Two would pick index 1 twice.
    ASSERT_GE(probes.size(), 3u);
    // Three roomy regions: the last, the first, the middle one.
    const std::vector<TapTarget> chosen = {probes.back(), probes.front(), probes[probes.size() / 2]};
    std::string script = "frames 5\n";
    // The palette colour must be selected before its region is tapped. tap-colour counts from 1
    // while colorIndex counts from 0, hence the + 1.
    for (const TapTarget& t : chosen)
        script += "tap-colour " + std::to_string(file.regions[size_t(t.region)].colorIndex + 1) +
                  "\ntap-picture " + std::to_string(t.x) + " " + std::to_string(t.y) + "\nframes 2\n";
    const std::string scriptPath = data.Path() + "/order.script";
    std::ofstream(scriptPath) << script;
    const std::string gifPath = data.Path() + "/turtle.gif";
    ASSERT_EQ(Run({"--headless", "--size", "1080x1080", "--level", Level, "--script", scriptPath,
                   "--export-gif", gifPath}),
              0)
        << err;
    std::ifstream in(gifPath, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto gif = TimeLapseTest::Decode(bytes, error);
    ASSERT_TRUE(gif) << error;
    // Fitted into the 1080 x 1080 box given with --size.
    EXPECT_EQ(gif->width, 1080);
    EXPECT_EQ(gif->height, 1080);
    ASSERT_EQ(gif->shown.size(), 4u) << "the uncoloured picture and a frame per region coloured";
    const std::vector<int32_t> order = {chosen[0].region, chosen[1].region, chosen[2].region};
    // Frame 0 is the uncoloured picture, so frame f shows the first f regions of the order.
    for (size_t f = 0; f < 4; ++f)
        ExpectShows(gif->shown[f], 1080.0f / float(file.imageWidth), order, f, probes,
                    "gif frame " + std::to_string(f));
}

TEST_F(TimeLapseCommand, BadRequestsFailClearly) {
    // When save is true, progress is written for turtle only, which is why asking for fox gets
    // past the missing-file check and fails on the level instead.
    struct Case {
        std::vector<std::string> args;
        bool save;
        std::string message;
    } cases[] = {
        {{"--level", Level, "--export-gif", "x.gif"}, false, "there is no save file at "},
        {{"--level", "fox", "--export-gif", "x.gif"}, true, "holds no progress for fox"},
        {{"--level", Level, "--size", "4096x4096", "--export-gif", "x.gif"},
         true,
         "a time-lapse is at most 2048 pixels a side, not 4096 x 4096"},
        {{"--level", Level, "--export-gif", "/nonexistent-folder/x.gif"},
         true,
         "cannot write /nonexistent-folder/x.gif"},
        {{"--level", Level, "--export-frames", "/proc/version"},
         true,
         "/proc/version is a file, not a folder"},
    };
    std::vector<int32_t> some;
    for (const Region& r : file.regions)
        if (r.colorIndex >= 0 && some.size() < 4)
            some.push_back(r.id);
    for (const Case& c : cases) {
        std::error_code ec;
        // Each case starts without a save file, so one case's progress can't hide the next one's
        // error. The error_code overload keeps a missing file from throwing.
        fs::remove(data.SaveFile(), ec);
        if (c.save)
            SaveProgress(Level, some);
        EXPECT_EQ(Run(c.args), 1) << c.message;
        EXPECT_NE(err.find("tintwork: cannot export the time-lapse of "), std::string::npos) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(out.find("wrote"), std::string::npos) << out;
    }
    // A level that is not there at all stops before any export.
    SaveProgress(Level, some);
    EXPECT_EQ(Run({"--level", "no_such_level", "--export-gif", "x.gif"}), 1);
    // Several cases above name the same relative path, so this also shows that none of them left a
    // file behind.
    EXPECT_FALSE(fs::exists("x.gif"));
}
#endif
