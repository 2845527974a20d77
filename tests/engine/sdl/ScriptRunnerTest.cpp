/*
 * Runs small text scripts against a headless app and checks what they do to input, files, output
 * and background work. Load parses the whole text first and keeps no steps if a line is bad; Run
 * then carries the steps out in order until they end, one fails or a quit step is reached, and its
 * Outcome tells which. Tests add steps of their own with AddStep to look at the state between two
 * built-in steps. Such steps must be added before Load, which rejects words it does not know.
 */
#include "SdlTestSupport.h"

#include "common/Log.h"
#include "common/Worker.h"
#include "engine/FileDrop.h"
#include "engine/gfx/UIImage.h"
#include "engine/sdl/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace Engine;
using Cobaltine::LogCapture;
using Cobaltine::LogLevel;

TEST(ScriptRunnerLoad, ReportsEveryBadLineWithItsNumberAndKeepsNothing) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"hop 1 2", "[ScriptRunner] line 2: unknown step \"hop\""},
        {"tap 1", "[ScriptRunner] line 2: expected \"tap X Y\""},
        {"tap 1 two", "[ScriptRunner] line 2: \"two\" is not a number in \"tap X Y\""},
        {"frames 2.5", "[ScriptRunner] line 2: \"2.5\" is not a whole number >= 0 in \"frames N\""},
        {"wait -1", "[ScriptRunner] line 2: a duration cannot be negative in \"wait SECONDS\""},
        {"drag 0 0 1 1 -0.5",
         "[ScriptRunner] line 2: a duration cannot be negative in \"drag X1 Y1 X2 Y2 SECONDS\""},
        {"key f13", "[ScriptRunner] line 2: unknown key \"f13\""},
        {"hold-key f13 1", "[ScriptRunner] line 2: unknown key \"f13\""},
        {"hold-key left", "[ScriptRunner] line 2: expected \"hold-key NAME SECONDS\""},
        {"hold-key left -1",
         "[ScriptRunner] line 2: a duration cannot be negative in \"hold-key NAME SECONDS\""},
        {"quit now", "[ScriptRunner] line 2: expected \"quit\""},
    };
    // The bad line follows a good one, so the number in the message must be 2, and a step count of
    // 0 shows that the good line was dropped too. A new runner and capture for each case keep an
    // earlier message from satisfying a later check.
    for (const Case& c : cases) {
        ScriptRunner runner;
        LogCapture cap;
        EXPECT_FALSE(runner.Load(std::string("frames 1\n") + c.line + "\n")) << c.line;
        EXPECT_TRUE(cap.Contains(LogLevel::Error, c.message)) << c.line;
        EXPECT_EQ(runner.StepCount(), 0u) << c.line;
    }
}

TEST(ScriptRunnerLoad, SkipsBlankLinesAndComments) {
    ScriptRunner runner;
    EXPECT_TRUE(
        runner.Load("# a demo\n\n  tap 10 20   # the play button\nkey escape\nkey Q\nwait 0.5\nquit\n"));
    // The tap, two keys, wait and quit; the text after # on the tap's line is not taken as further
    // arguments.
    EXPECT_EQ(runner.StepCount(), 5u);
    EXPECT_EQ(ScriptRunner::KeyByName("back"), KeyCode::Escape);
    // Letters are looked up without regard to case and give the lower-case code.
    EXPECT_EQ(ScriptRunner::KeyByName("Q"), KeyCode('q'));
}

TEST(ScriptRunnerLoad, MissingFileIsReported) {
    ScriptRunner runner;
    LogCapture cap;
    EXPECT_FALSE(runner.LoadFile("/nonexistent/demo.script"));
    EXPECT_TRUE(
        cap.Contains(LogLevel::Error, "[ScriptRunner] Cannot read the script /nonexistent/demo.script"));
}

struct ScriptRun : TestSupport::PixelScene {};

namespace {
// Counts the frames in which a key is held, and its presses and releases.
struct KeyWatch : Component {
    KeyCode key = KeyCode::RightArrow;
    int held = 0, downs = 0, ups = 0;
    void OnUpdate() override {
        // Each query gives true or false, which adds 1 or 0 for this frame. A held key counts in
        // held on every frame, but in downs and ups only on the frame where it changes.
        held += Input::GetKey(key);
        downs += Input::GetKeyDown(key);
        ups += Input::GetKeyUp(key);
    }
};
} // namespace

TEST_F(ScriptRun, HoldKeyHoldsTheKeyForItsDurationAndReleasesIt) {
    auto& watch = app.GetScene().CreateObject("watch").AddComponent<KeyWatch>();
    ScriptRunner runner;
    ASSERT_TRUE(runner.Load("hold-key right 0.5\nframes 3\nkey right\n"));
    EXPECT_EQ(runner.Run(app.GetApp(), app.Clock()), ScriptRunner::Outcome::Finished);
    // One press from hold-key and one from key. The three frames between them add nothing to held,
    // which shows that the first press was released before the second.
    EXPECT_EQ(watch.downs, 2);
    EXPECT_EQ(watch.ups, 2);
    // Half a second of 60 Hz frames and the frame it went down in, then one frame for the tap.
    EXPECT_EQ(watch.held, 31 + 1);
}

TEST_F(ScriptRun, StepsDriveTheAppAndScenesCanAddTheirOwn) {
    app.GetScene().CreateObject("events").AddComponent<EventSystem>();
    GameObject& o = Place("button", 40, 40, 60, 30);
    o.AddComponent<UIImage>();
    int clicks = 0;
    o.AddComponent<Button>().OnClick().Add([&] { ++clicks; });
    int custom = 0;
    const auto shot =
        std::filesystem::temp_directory_path() / ("tw_script_" + std::to_string(::getpid()) + ".png");
    ScriptRunner runner;
    // "i" declares one whole-number argument, which the step reads as Integer(0); "count N" is its
    // usage text.
    runner.AddStep("count", "i", "count N", [&](ScriptRunner::Context&, const ScriptRunner::Args& a) {
        custom += a.Integer(0);
        return ScriptRunner::StepResult::Continue;
    });
    // The button covers image rows H-70 .. H-41 and columns 40 .. 99.
    ASSERT_TRUE(runner.Load("frames 1\ntap 70 65\ntap 5 5\ncount 3\nscreenshot " + shot.string() +
                            "\nquit\ntap 70 65\n"));
    // Quit is told apart from Finished, which means that the steps ran out.
    EXPECT_EQ(runner.Run(app.GetApp(), app.Clock()), ScriptRunner::Outcome::Quit);
    EXPECT_EQ(clicks, 1); // the tap after quit never ran
    EXPECT_EQ(custom, 3);
    auto png = Image::LoadPng(shot.string());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->Width(), W);
    // Row H - 55 is y-up 54, inside the button's 40..69, and an image with no colour set draws
    // white.
    EXPECT_EQ(png->GetPixel(70, H - 55), (Rgba8{255, 255, 255, 255}));
    std::filesystem::remove(shot);
}

TEST_F(ScriptRun, PrintWritesItsWordOnStandardOutputOnceTheStepsBeforeItRan) {
    std::string outputAtNote;
    ScriptRunner runner;
    runner.AddStep("note", "", "note", [&](ScriptRunner::Context&, const ScriptRunner::Args&) {
        std::fflush(stdout);
        // Takes what was printed so far and starts a new capture, so the text read after Run holds
        // only what came later. The old capture has to end first, because googletest allows one at
        // a time.
        outputAtNote = ::testing::internal::GetCapturedStdout();
        ::testing::internal::CaptureStdout();
        return ScriptRunner::StepResult::Continue;
    });
    ASSERT_TRUE(runner.Load("frames 1\nprint presented\nnote\nprint again\n"));
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(runner.Run(app.GetApp(), app.Clock()), ScriptRunner::Outcome::Finished);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "again\n");
    EXPECT_EQ(outputAtNote, "presented\n"); // written and flushed when its step ran
}

TEST_F(ScriptRun, DropHandsTheFileToTheListenersAsTheWindowWouldWithAnAbsolutePath) {
    std::vector<std::string> got;
    // The listener holds a reference to the local vector while the event outlives this test, so it
    // is removed by its token before the vector goes away.
    auto token = FileDrop::OnFileDropped().Add([&](const std::string& path) { got.push_back(path); });
    ScriptRunner runner;
    ASSERT_TRUE(runner.Load("drop /tmp/a-picture.png\ndrop relative.svg\n"));
    EXPECT_EQ(runner.Run(app.GetApp(), app.Clock()), ScriptRunner::Outcome::Finished);
    FileDrop::OnFileDropped().Remove(token);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], "/tmp/a-picture.png");
    // A relative path is resolved against the current working directory.
    EXPECT_EQ(got[1], (std::filesystem::current_path() / "relative.svg").string());
}

TEST_F(ScriptRun, AFailingStepStopsTheScript) {
    ScriptRunner runner;
    // Loading succeeds because the path is only used when the step runs; the failure then comes
    // from Run, with the line of the step.
    ASSERT_TRUE(runner.Load("screenshot /nonexistent/dir/shot.png\nframes 1\n"));
    LogCapture cap;
    EXPECT_EQ(runner.Run(app.GetApp(), app.Clock()), ScriptRunner::Outcome::Failed);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "[ScriptRunner] line 1: step \"screenshot\" failed"));
}

namespace {
// Sleeps on its own thread for a while, then leaves a mark: a result that real time, not frames,
// brings.
class SleepyWorker : public Cobaltine::Worker {
public:
    // The flag is shared, so it stays valid for whichever of the worker and the test lets go of it
    // last. It is atomic because the worker's thread writes it while a script step reads it.
    SleepyWorker(double seconds, std::shared_ptr<std::atomic<bool>> done) : seconds(seconds), done(done) {}

protected:
    void Begin() override {}
    void DoWork() override {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        *done = true;
        Stop(); // one piece of work, then finished
    }

private:
    double seconds;
    std::shared_ptr<std::atomic<bool>> done;
};
} // namespace

TEST_F(ScriptRun, SettleWaitsForBackgroundWorkAndFailsWhenItOutlastsTheLimit) {
    struct Case {
        double workSeconds;
        const char* settle;
        ScriptRunner::Outcome outcome;
        bool seenDone;
    } cases[] = {
        {0.3, "settle 10", ScriptRunner::Outcome::Finished, true},
        {1.5, "settle 0.1", ScriptRunner::Outcome::Failed, false},
    };
    for (const Case& c : cases) {
        auto done = std::make_shared<std::atomic<bool>>(false);
        bool seen = false;
        ScriptRunner runner;
        runner.AddStep("start", "", "start", [&](ScriptRunner::Context&, const ScriptRunner::Args&) {
            // StartWorker returns while the worker still sleeps, so the script moves on with work
            // pending.
            Cobaltine::Worker::Create<SleepyWorker>(c.workSeconds, done)->StartWorker();
            return ScriptRunner::StepResult::Continue;
        });
        runner.AddStep("look", "", "look", [&](ScriptRunner::Context&, const ScriptRunner::Args&) {
            // Copied at this point of the script, because the flag itself may turn true later,
            // after a failed settle.
            seen = *done;
            return ScriptRunner::StepResult::Continue;
        });
        // The look step comes straight after settle: had settle returned too early, it would read
        // false in the first case.
        ASSERT_TRUE(runner.Load(std::string("start\nframes 2\n") + c.settle + "\nlook\n"));
        LogCapture cap;
        EXPECT_EQ(runner.Run(app.GetApp(), app.Clock()), c.outcome) << c.settle;
        EXPECT_EQ(seen, c.seenDone) << c.settle;
        if (c.outcome == ScriptRunner::Outcome::Failed) {
            EXPECT_TRUE(
                cap.Contains(LogLevel::Error, "[ScriptRunner] Background work still running after 0.1 s"));
        }
        // After the failed case the worker is still asleep. Waiting up to 5 s, longer than its 1.5
        // s, keeps it from running on into another test, where a settle step could wait for it.
        ASSERT_TRUE(Cobaltine::Worker::WaitForAllStopped(5));
    }
}
