/*
 * Pushes system events, quit requests and file drops into a headless app and checks what the
 * scene, the listeners and the frame loop make of them. A pushed event takes effect in the next
 * app.Step(), so the checks come after a step, and a false result from Step() means the loop has
 * ended. LowMemory, FileDrop and Device are reached through static calls, not through the app, so
 * the tests remove their listeners and clear the quit request themselves.
 */
#include "SdlTestSupport.h"

#include "common/Log.h"
#include "engine/Component.h"
#include "engine/FileDrop.h"
#include "engine/LowMemory.h"
#include "engine/sdl/Device.h"

using namespace Engine;

namespace {
// Records the OnPause calls in order, so a test can tell one pause from a repeated one, which
// Paused() alone cannot show.
struct PauseProbe : Component {
    std::vector<bool> pauses;
    void OnPause(bool paused) override { pauses.push_back(paused); }
};
} // namespace

struct SystemEvents : TestSupport::PixelScene {};

TEST_F(SystemEvents, BackgroundAndForegroundPauseAndResumeTheSceneOnce) {
    auto& probe = app.GetScene().CreateObject("probe").AddComponent<PauseProbe>();
    ASSERT_TRUE(app.Step());
    app.GetApp().PushSystemEvent(App::SystemEvent::EnterBackground);
    app.GetApp().PushSystemEvent(App::SystemEvent::EnterBackground); // a repeat changes nothing
    ASSERT_TRUE(app.Step());
    EXPECT_TRUE(app.GetScene().Paused());
    app.GetApp().PushSystemEvent(App::SystemEvent::EnterForeground);
    ASSERT_TRUE(app.Step());
    EXPECT_EQ(probe.pauses, (std::vector<bool>{true, false}));
}

TEST_F(SystemEvents, LowMemoryReachesTheNotification) {
    int calls = 0;
    // The callback refers to the local counter, so it is removed by its token before the test
    // returns.
    auto token = LowMemory::OnLowMemory().Add([&] { ++calls; });
    app.GetApp().PushSystemEvent(App::SystemEvent::LowMemory);
    ASSERT_TRUE(app.Step());
    EXPECT_EQ(calls, 1);
    LowMemory::OnLowMemory().Remove(token);
}

TEST_F(SystemEvents, QuitFromTheSystemOrTheGameEndsTheFrameLoop) {
    app.GetApp().PushSystemEvent(App::SystemEvent::Quit);
    EXPECT_FALSE(app.Step());
}

TEST_F(SystemEvents, DeviceQuitEndsTheFrameLoopAfterTheFrame) {
    ASSERT_TRUE(app.Step());
    Device::Quit();
    EXPECT_FALSE(app.Step());
    // Quit() names no app, so the request is cleared here and not left for the next test's app.
    Device::ResetQuit();
}

TEST(Device, VibrationIsALogLineOnTheDesktop) {
    // The line is logged once until Device::ResetVibration(), so this needs no earlier vibration
    // logged in the same process.
    Cobaltine::LogCapture cap;
    Device::Vibrate(30);
    EXPECT_TRUE(cap.Contains(Cobaltine::LogLevel::Info,
                             "[Device] Vibrate 30 ms (no vibration motor on this device)"));
}

TEST_F(SystemEvents, AHiddenWindowPausesTheSceneAndShownAgainResumesIt) {
    auto& probe = app.GetScene().CreateObject("probe").AddComponent<PauseProbe>();
    ASSERT_TRUE(app.Step());
    app.GetApp().PushSystemEvent(App::SystemEvent::WindowHidden);
    ASSERT_TRUE(app.Step());
    EXPECT_TRUE(app.GetScene().Paused());
    app.GetApp().PushSystemEvent(App::SystemEvent::WindowShown);
    ASSERT_TRUE(app.Step());
    EXPECT_FALSE(app.GetScene().Paused());
    EXPECT_EQ(probe.pauses, (std::vector<bool>{true, false}));
}

TEST_F(SystemEvents, ADroppedFileReachesTheListenersThroughTheWindowSystemsEvent) {
    std::vector<std::string> got;
    auto token = FileDrop::OnFileDropped().Add([&](const std::string& path) { got.push_back(path); });
    app.GetApp().PushFileDrop("/home/someone/Pictures/my cat.png");
    app.GetApp().PushFileDrop("/tmp/second.svg");
    ASSERT_TRUE(app.Step());
    EXPECT_EQ(got, (std::vector<std::string>{"/home/someone/Pictures/my cat.png", "/tmp/second.svg"}));
    EXPECT_TRUE(FileDrop::TakePending().empty()); // delivered, so nothing waits
    FileDrop::OnFileDropped().Remove(token);
}

TEST_F(SystemEvents, AFileDroppedWhileNobodyListensWaitsForTheFirstListener) {
    // Drops still waiting from an earlier test would take up places, so the queue is emptied
    // first.
    FileDrop::TakePending();
    // Pushes two more than fit, numbered 0 to MaxPending + 1: 0 and 1 give way and drop-2 comes to
    // the front.
    for (size_t i = 0; i < FileDrop::MaxPending + 2; ++i)
        app.GetApp().PushFileDrop("/tmp/drop-" + std::to_string(i) + ".png");
    ASSERT_TRUE(app.Step());
    const std::vector<std::string> pending = FileDrop::TakePending();
    // The oldest give way when too many wait; the rest keep their order.
    ASSERT_EQ(pending.size(), FileDrop::MaxPending);
    EXPECT_EQ(pending.front(), "/tmp/drop-2.png");
    EXPECT_EQ(pending.back(), "/tmp/drop-" + std::to_string(FileDrop::MaxPending + 1) + ".png");
    EXPECT_TRUE(FileDrop::TakePending().empty());
}
