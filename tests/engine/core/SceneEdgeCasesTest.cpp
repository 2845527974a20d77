/*
 * Two awkward cases of scene lifetime are covered: which scene is current when scenes die in
 * different orders, and what happens to a routine that is stopped while its own body is running.
 * StartRoutine runs a body at once up to its first wait, so a stop can arrive before the routine
 * has ever been suspended. The components below set up such stops and record in flags whether the
 * body went on afterwards.
 */
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Engine;

TEST(SceneCurrent, ScenesDestroyedOutOfOrderNeverLeaveAFreedSceneCurrent) {
    auto first = std::make_unique<Scene>();
    auto second = std::make_unique<Scene>();
    EXPECT_EQ(Scene::Current(), second.get());
    // The scene destroyed here is not the current one. It must still be forgotten, or destroying
    // the second would fall back to a freed scene.
    first.reset();
    EXPECT_EQ(Scene::Current(), second.get());
    second.reset();
    EXPECT_EQ(Scene::Current(), nullptr);
}

TEST(SceneCurrent, DestroyingTheCurrentSceneFallsBackToTheOneBeforeIt) {
    Scene outer;
    {
        Scene inner;
        EXPECT_EQ(Scene::Current(), &inner);
    }
    EXPECT_EQ(Scene::Current(), &outer);
}

namespace {
// A routine whose body, before its first wait, does something that must stop the routine.
struct SelfStopping : Component {
    std::function<void(SelfStopping&)> beforeFirstWait;
    bool resumed = false;
    void OnCreate() override { StartRoutine(Run()); }
    Routine Run() {
        if (beforeFirstWait)
            beforeFirstWait(*this);
        co_await NextFrame();
        resumed = true;
    }
};
} // namespace

TEST(RoutineStops, StopRequestedBeforeTheFirstWaitEndsTheRoutine) {
    const struct {
        const char* what;
        std::function<void(SelfStopping&)> action;
    } cases[] = {
        {"deactivates its object", [](SelfStopping& c) { c.Object().SetActive(false); }},
        {"stops all routines", [](SelfStopping& c) { c.StopAllRoutines(); }},
        {"disables its component", [](SelfStopping& c) { c.SetEnabled(false); }},
    };
    for (const auto& k : cases) {
        Scene scene;
        FixedClock clock;
        // The callback fills in the action before OnCreate starts the routine; set after creation,
        // it would come too late for the first part of the body.
        auto& c = scene.CreateObject("o").AddConfigured<SelfStopping>(
            [&](SelfStopping& s) { s.beforeFirstWait = k.action; });
        EXPECT_EQ(c.RunningRoutines(), 0u) << k.what;
        scene.StepFrames(clock, 3); // a surviving routine would resume here, inactive or not
        EXPECT_FALSE(c.resumed) << k.what;
    }
}

namespace {
struct Inner : Component {
    GameObject* deactivate = nullptr;
    bool finished = false;
    Routine Run() {
        // Only the outer object is deactivated. The inner component sits on another object, so its
        // own routine goes on and finishes.
        deactivate->SetActive(false); // stops the outer routine while it is running
        co_await NextFrame();
        finished = true;
    }
};
struct Outer : Component {
    Inner* inner = nullptr;
    bool continued = false;
    bool resumedLater = false;
    void OnFirstFrame() override { StartRoutine(Run()); }
    Routine Run() {
        co_await NextFrame();
        inner->StartRoutine(inner->Run()); // runs the inner body at once, inside this resume
        continued = true;                  // this frame must still be alive here
        co_await NextFrame();
        resumedLater = true;
    }
};
} // namespace

TEST(RoutineStops, RoutineStoppedByANestedRoutineFinishesItsStepThenEnds) {
    Scene scene;
    FixedClock clock;
    auto& outerObject = scene.CreateObject("outer");
    auto& outer = outerObject.AddComponent<Outer>();
    auto& inner = scene.CreateObject("inner").AddComponent<Inner>();
    outer.inner = &inner;
    inner.deactivate = &outerObject;
    // Frame 1 starts the outer routine and brings it to its first wait; frame 2 resumes it, and
    // the nested start stops it in the middle of that step.
    scene.StepFrames(clock, 2);
    EXPECT_TRUE(outer.continued);
    EXPECT_EQ(outer.RunningRoutines(), 0u);
    // Activating the object again must not revive the stopped routine, which would otherwise set
    // resumedLater in the next frames.
    outerObject.SetActive(true);
    scene.StepFrames(clock, 3);
    EXPECT_FALSE(outer.resumedLater);
    EXPECT_TRUE(inner.finished);
}
