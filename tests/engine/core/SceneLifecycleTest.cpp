/*
 * Components write each notification they get into a shared list of strings, and the tests compare
 * that list with the exact order expected from creation, frames, pausing, deactivation and
 * destruction. Other components start routines that record the frame or time at which they resume.
 * A fixed clock moves time by the same amount in each step, so frame numbers and times can be
 * worked out beforehand. The last test replaces the content of a scene by loading registered ones.
 */
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// The log is held by reference and is still written to during destruction, so the vector must
// outlive the scene; the tests declare it first.
struct Recorder : Component {
    Recorder(std::vector<std::string>& log, std::string tag) : log(log), tag(std::move(tag)) {}
    std::vector<std::string>& log;
    std::string tag;
    void OnCreate() override { log.push_back(tag + ":create"); }
    void OnEnable() override { log.push_back(tag + ":enable"); }
    void OnFirstFrame() override { log.push_back(tag + ":first"); }
    void OnUpdate() override { log.push_back(tag + ":update"); }
    void OnPause(bool p) override { log.push_back(tag + (p ? ":pause" : ":resume")); }
    void OnDisable() override { log.push_back(tag + ":disable"); }
    void OnDestroy() override { log.push_back(tag + ":destroy"); }
};

struct Spawner : Component {
    Spawner(std::vector<std::string>& log) : log(log) {}
    std::vector<std::string>& log;
    bool spawned = false;
    void OnUpdate() override {
        // Without the flag every later update would add another child.
        if (!spawned) {
            spawned = true;
            Object().CreateChild("late").AddComponent<Recorder>(log, "late");
        }
    }
};

} // namespace

TEST(SceneLifecycle, NotificationsArriveInDocumentedOrder) {
    std::vector<std::string> log;
    {
        Scene scene;
        FixedClock clock(0.1);
        auto& root = scene.CreateObject("root");
        root.AddComponent<Recorder>(log, "a");
        root.CreateChild("child").AddComponent<Recorder>(log, "b");
        // Create and enable run inside AddComponent, so both of a's entries are there before the
        // child exists.
        EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable"}));
        log.clear();
        scene.Step(clock);
        // First-frame calls go to all components before the first update of any, so an update can
        // count on what the others set up there.
        EXPECT_EQ(log, (std::vector<std::string>{"a:first", "b:first", "a:update", "b:update"}));
        log.clear();
        scene.SetPaused(true);
        scene.SetPaused(false);
        EXPECT_EQ(log, (std::vector<std::string>{"a:pause", "b:pause", "a:resume", "b:resume"}));
        log.clear();
        // The disable is logged at once, before the step, which then updates only a.
        root.Find("child")->SetActive(false);
        scene.Step(clock);
        EXPECT_EQ(log, (std::vector<std::string>{"b:disable", "a:update"}));
        log.clear();
    }
    // The child was already disabled, so it gets no second disable, only the destroy. The parent's
    // component goes before the child's.
    EXPECT_EQ(log, (std::vector<std::string>{"a:disable", "a:destroy", "b:destroy"}));
}

TEST(SceneLifecycle, ObjectsCreatedDuringAFrameStartOnTheNextFrame) {
    std::vector<std::string> log;
    Scene scene;
    FixedClock clock;
    scene.CreateObject("spawner").AddComponent<Spawner>(log);
    scene.Step(clock);
    // The child was made in the middle of an update, yet create and enable ran immediately; its
    // first-frame call and update wait for the second step.
    EXPECT_EQ(log, (std::vector<std::string>{"late:create", "late:enable"}));
    log.clear();
    scene.Step(clock);
    EXPECT_EQ(log, (std::vector<std::string>{"late:first", "late:update"}));
}

TEST(SceneLifecycle, InactiveObjectCreatesItsComponentsOnFirstActivation) {
    std::vector<std::string> log;
    Scene scene;
    auto& o = scene.CreateObject("o");
    o.SetActive(false);
    // The object is already inactive when the component is added, so even create is held back
    // until the activation below.
    o.AddComponent<Recorder>(log, "c");
    EXPECT_TRUE(log.empty());
    o.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:create", "c:enable"}));
}

TEST(SceneLifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    std::vector<std::string> log;
    Scene scene;
    FixedClock clock;
    auto& o = scene.CreateObject("o");
    o.AddComponent<Recorder>(log, "c");
    log.clear();
    o.Destroy();
    // The object can no longer be found right after Destroy, although its component is not told
    // until the step ends.
    EXPECT_EQ(scene.Find("o"), nullptr);
    EXPECT_TRUE(log.empty());
    scene.Step(clock);
    EXPECT_EQ(log, (std::vector<std::string>{"c:disable", "c:destroy"}));
    EXPECT_TRUE(scene.Roots().empty());
}

namespace {
struct Waiter : Component {
    // A negative frame or time means that the wait has not finished.
    long long resumedFrame = -1;
    double resumedTime = -1;
    void OnCreate() override { StartRoutine(Run()); }
    Routine Run() {
        co_await WaitForSeconds(0.5);
        resumedFrame = GetScene().FrameCount();
        resumedTime = GetScene().Time();
    }
};
struct FrameWaiter : Component {
    std::vector<std::string> steps;
    void OnFirstFrame() override { StartRoutine(Run()); }
    void OnUpdate() override { steps.push_back("update" + std::to_string(GetScene().FrameCount())); }
    Routine Run() {
        steps.push_back("start");
        co_await WaitForEndOfFrame();
        steps.push_back("end" + std::to_string(GetScene().FrameCount()));
        co_await NextFrame();
        steps.push_back("next" + std::to_string(GetScene().FrameCount()));
    }
};
} // namespace

TEST(Routines, HalfSecondWaitFinishesInTheRightFrame) {
    Scene scene;
    FixedClock clock(0.1);
    auto& w = scene.CreateObject("w").AddComponent<Waiter>();
    // The wait begins at time 0, as OnCreate runs before any step. Four steps of 0.1 reach 0.4,
    // which is too early; the fifth reaches 0.5 and resumes the routine in frame 5.
    scene.StepFrames(clock, 4);
    EXPECT_EQ(w.resumedFrame, -1);
    scene.Step(clock);
    EXPECT_EQ(w.resumedFrame, 5);
    EXPECT_NEAR(w.resumedTime, 0.5, 1e-9);
    EXPECT_EQ(w.RunningRoutines(), 0u);
}

TEST(Routines, EndOfFrameAndNextFrameWaits) {
    Scene scene;
    FixedClock clock;
    auto& w = scene.CreateObject("w").AddComponent<FrameWaiter>();
    scene.StepFrames(clock, 3);
    // The first-frame call runs the body to its first wait, so "start" comes before update1. The
    // end-of-frame wait finishes in the same frame after the update, and the next-frame wait
    // resumes in frame 2, also after that frame's update.
    EXPECT_EQ(w.steps, (std::vector<std::string>{"start", "update1", "end1", "update2", "next2", "update3"}));
}

TEST(Routines, DeactivationStopsRoutines) {
    Scene scene;
    FixedClock clock(0.1);
    auto& o = scene.CreateObject("w");
    auto& w = o.AddComponent<Waiter>();
    EXPECT_EQ(w.RunningRoutines(), 1u);
    o.SetActive(false);
    EXPECT_EQ(w.RunningRoutines(), 0u);
    // Ten steps make a full second, twice the wait, so a routine that was still alive would have
    // resumed.
    scene.StepFrames(clock, 10);
    EXPECT_EQ(w.resumedFrame, -1);
}

TEST(SceneLoading, LoadReplacesObjectsButKeepsSurvivors) {
    // Each name is registered with a function that fills the scene passed to it. Registration is
    // static, so it needs no scene to exist yet.
    Scene::RegisterScene("test-a", [](Scene& s) { s.CreateObject("from-a"); });
    Scene::RegisterScene("test-b", [](Scene& s) { s.CreateObject("from-b"); });
    Scene scene;
    FixedClock clock;
    scene.CreateObject("keeper").DontDestroyOnLoad();
    // No step is needed between loading and looking: the objects are replaced by the time
    // LoadScene returns.
    ASSERT_TRUE(scene.LoadScene("test-a"));
    EXPECT_NE(scene.Find("from-a"), nullptr);
    ASSERT_TRUE(scene.LoadScene("test-b"));
    EXPECT_EQ(scene.Find("from-a"), nullptr);
    EXPECT_NE(scene.Find("from-b"), nullptr);
    EXPECT_NE(scene.Find("keeper"), nullptr);
    // An unknown name is reported by the return value.
    EXPECT_FALSE(scene.LoadScene("no-such-scene"));
}
