/*
 * Checks how a worker runs on its own thread: it begins, repeats steps until it is stopped or
 * fails, then reports once that it has ended. A scripted worker picks the way it ends, and gates
 * hold its first step so that the tests meet known moments without sleeping. The last tests drive
 * a scene component that passes the end of a worker on to a callback during a frame. Set-up that
 * the worker thread reads has to be finished before the worker is started.
 */
#include "common/Worker.h"
#include "common/components/WorkerBehaviour.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>

using namespace Cobaltine;

namespace {

// A one-shot signal between the test thread and a worker thread.
class Gate {
public:
    // A gate never closes again, so a Wait that comes after Open returns at once.
    void Open() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex);
        // The condition is tested before sleeping and after each wake-up, which covers both an
        // early Open and a spurious wake-up.
        changed.wait(lock, [this] { return open; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
};

// Records what ran; its steps can be held at a gate. Everything it touches is its own.
class ScriptedWorker : public Worker {
public:
    enum class Mode { RunUntilStopped, OneStep, FailInBegin, FailInFirstStep, FailWithNonStandard };
    explicit ScriptedWorker(Mode mode) : mode(mode) {}

    // These are atomic because the worker thread writes them while the test thread may read them.
    std::atomic<bool> began{false};
    std::atomic<int> stepsStarted{0};
    std::atomic<int> stepsFinished{0};
    std::atomic<int> stoppedCalls{0};
    Gate firstStepEntered; // opened once the first step is running
    Gate releaseStep;      // the first step waits here when holdFirstStep is set
    // A plain bool, so it must be set before StartWorker and left alone afterwards.
    bool holdFirstStep = false;
    std::promise<void> stoppedSignal;
    // Shared so that a test can keep a copy and wait on it after letting go of the worker.
    std::shared_future<void> stoppedFuture;

    // Before the thread starts: the future is taken here, never while the worker may set it.
    void ArmStoppedSignal() {
        stoppedFuture = stoppedSignal.get_future().share();
        // Captures a plain pointer to the worker; a shared_ptr kept inside the worker itself would
        // stop it from ever being freed.
        OnStopped = [this] {
            // fetch_add returns the earlier count, so only the first call sets the promise. A
            // second set_value would throw, while the counter still shows the extra call to the
            // tests.
            if (stoppedCalls.fetch_add(1) == 0)
                stoppedSignal.set_value();
        };
    }
    void WaitStopped() const { stoppedFuture.wait(); }

protected:
    void Begin() override {
        began = true;
        if (mode == Mode::FailInBegin)
            throw std::runtime_error("no file");
    }
    void DoWork() override {
        const int step = stepsStarted.fetch_add(1);
        if (step == 0) {
            // Opened before waiting, so a test that gets past firstStepEntered knows the step is
            // under way and not yet finished.
            firstStepEntered.Open();
            if (holdFirstStep)
                releaseStep.Wait();
        }
        if (mode == Mode::FailInFirstStep)
            throw std::out_of_range("region 7 has no points");
        // An int does not derive from std::exception, so a handler for that type alone would miss
        // it.
        if (mode == Mode::FailWithNonStandard)
            throw 42;
        // Counted after the throws and before Stop, so a failed step is left out and the last good
        // one is included.
        ++stepsFinished;
        if (mode == Mode::OneStep)
            Stop();
    }

private:
    Mode mode;
};

std::shared_ptr<ScriptedWorker> MakeWorker(ScriptedWorker::Mode mode) {
    auto w = Worker::Create<ScriptedWorker>(mode);
    w->ArmStoppedSignal();
    return w;
}

} // namespace

TEST(Worker, FailureAtTheFirstStepIsKeptAsMessageAndTrace) {
    auto w = MakeWorker(ScriptedWorker::Mode::FailInFirstStep);
    w->StartWorker();
    w->WaitStopped();
    // The wait ends from within OnStopped, so the worker must have set its stopped state and its
    // error before it calls that.
    EXPECT_TRUE(w->Stopped());
    ASSERT_TRUE(w->Error().has_value());
    EXPECT_EQ(*w->Error(), "region 7 has no points\nstd::out_of_range");
    EXPECT_EQ(w->stepsFinished, 0);
}

TEST(Worker, FailureInBeginEndsTheWorkBeforeAnyStep) {
    auto w = MakeWorker(ScriptedWorker::Mode::FailInBegin);
    w->StartWorker();
    w->WaitStopped();
    EXPECT_TRUE(w->Stopped());
    ASSERT_TRUE(w->Error().has_value());
    EXPECT_EQ(*w->Error(), "no file\nstd::runtime_error");
    EXPECT_EQ(w->stepsStarted, 0);
}

TEST(Worker, FailureThatIsNotAStandardExceptionStillStopsWithAnError) {
    auto w = MakeWorker(ScriptedWorker::Mode::FailWithNonStandard);
    w->StartWorker();
    w->WaitStopped();
    EXPECT_TRUE(w->Stopped());
    ASSERT_TRUE(w->Error().has_value());
    // There is no what() to compare, so only the line break between message and trace is required.
    EXPECT_NE(w->Error()->find('\n'), std::string::npos);
}

TEST(Worker, OneStepWorkStopsItselfAfterOneStepWithoutError) {
    auto w = MakeWorker(ScriptedWorker::Mode::OneStep);
    w->StartWorker();
    w->WaitStopped();
    EXPECT_TRUE(w->Stopped());
    EXPECT_TRUE(w->Stopping());
    EXPECT_FALSE(w->Error().has_value());
    EXPECT_EQ(w->stepsFinished, 1);
    EXPECT_EQ(w->stoppedCalls, 1);
}

TEST(Worker, StopWhileWorkingFinishesTheCurrentStepThenStops) {
    auto w = MakeWorker(ScriptedWorker::Mode::RunUntilStopped);
    w->holdFirstStep = true;
    w->StartWorker();
    w->firstStepEntered.Wait();
    w->Stop();
    EXPECT_TRUE(w->Stopping());
    // Cannot race: the step waits at releaseStep, which this thread opens on the next line.
    EXPECT_FALSE(w->Stopped()); // the step is still running
    w->releaseStep.Open();
    w->WaitStopped();
    EXPECT_TRUE(w->Stopped());
    EXPECT_FALSE(w->Error().has_value());
    // The stop request is seen before another step starts, so the count stays at one.
    EXPECT_EQ(w->stepsStarted, 1);
    EXPECT_EQ(w->stepsFinished, 1);
}

TEST(Worker, StopBeforeStartRunsBeginAndNoStep) {
    auto w = MakeWorker(ScriptedWorker::Mode::RunUntilStopped);
    w->Stop();
    w->StartWorker();
    w->WaitStopped();
    EXPECT_TRUE(w->began);
    EXPECT_EQ(w->stepsStarted, 0);
    EXPECT_TRUE(w->Stopped());
    EXPECT_FALSE(w->Error().has_value());
}

TEST(Worker, StopOnAStoppedWorkerChangesNothing) {
    // A failed worker was never asked to stop; stopping it afterwards must not say it was.
    auto w = MakeWorker(ScriptedWorker::Mode::FailInFirstStep);
    w->StartWorker();
    w->WaitStopped();
    const bool stoppingBefore = w->Stopping();
    const auto errorBefore = w->Error();
    w->Stop();
    EXPECT_EQ(w->Stopping(), stoppingBefore);
    EXPECT_FALSE(w->Stopping());
    EXPECT_TRUE(w->Stopped());
    EXPECT_EQ(w->Error(), errorBefore);
    EXPECT_EQ(w->stoppedCalls, 1);
}

TEST(Worker, DroppingTheWorkerMidWorkLeavesTheThreadSafe) {
    auto w = MakeWorker(ScriptedWorker::Mode::RunUntilStopped);
    w->holdFirstStep = true;
    // Copied because w is empty by the time of the wait.
    auto stopped = w->stoppedFuture;
    // Watches the worker without keeping it alive.
    std::weak_ptr<ScriptedWorker> watch = w;
    w->StartWorker();
    w->firstStepEntered.Wait();
    w->Stop();
    // Must come before the reset, since the gate is reached through w.
    w->releaseStep.Open();
    w.reset(); // the thread still holds it
    stopped.wait();
    // The stop signal is sent while the thread may still hold its reference, so the threads have
    // to finish before the worker can be expected gone.
    ASSERT_TRUE(Worker::WaitForAllStopped(30));
    EXPECT_TRUE(watch.expired());
}

namespace {
struct WorkerBehaviourFixture : ::testing::Test {
    Engine::Scene scene;
    Engine::FixedClock clock{0.1};
};
} // namespace

TEST_F(WorkerBehaviourFixture, CallsBackOnceInTheFirstFrameAfterTheWorkerStoppedThenRemovesItsObject) {
    auto w = MakeWorker(ScriptedWorker::Mode::RunUntilStopped);
    w->holdFirstStep = true;
    int calls = 0;
    long long callbackFrame = -1;
    Worker* seen = nullptr;
    // The callback refers to locals of this test; that holds because it runs inside scene.Step,
    // before the test returns.
    WorkerBehaviour::StartWorker(w, [&](Worker& finished) {
        ++calls;
        callbackFrame = scene.FrameCount();
        seen = &finished;
    });
    ASSERT_NE(scene.Find("worker"), nullptr);
    w->firstStepEntered.Wait();
    // The step is still held, so no number of frames may bring the callback.
    scene.StepFrames(clock, 3);
    EXPECT_EQ(calls, 0);

    w->Stop();
    w->releaseStep.Open();
    // Waiting before the frame makes its number predictable: if the count is 3 here, the callback
    // must see 4.
    w->WaitStopped();
    const long long stoppedBefore = scene.FrameCount();
    scene.Step(clock);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callbackFrame, stoppedBefore + 1);
    EXPECT_EQ(seen, w.get());
    EXPECT_EQ(scene.Find("worker"), nullptr);
    scene.StepFrames(clock, 3);
    EXPECT_EQ(calls, 1);
}

TEST_F(WorkerBehaviourFixture, RunOnAnExistingComponentReportsAFailedWorker) {
    auto w = MakeWorker(ScriptedWorker::Mode::FailInBegin);
    auto& object = scene.CreateObject("loader");
    auto& behaviour = object.AddComponent<WorkerBehaviour>();
    std::optional<std::string> error;
    // The error is copied out during the callback, as the object and its component are gone after
    // the frame.
    behaviour.Run(w, [&](Worker& finished) { error = finished.Error(); });
    w->WaitStopped();
    scene.Step(clock);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, "no file\nstd::runtime_error");
    // The whole object is removed even though the test created it and not StartWorker, so nothing
    // else that must last belongs on it.
    EXPECT_EQ(scene.Find("loader"), nullptr);
}
