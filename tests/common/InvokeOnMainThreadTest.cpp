/*
 * Checks a queue of callback and argument pairs that any thread may fill and that the scene's
 * frame step empties on the main thread. The queue is static and exists without its component, but
 * it is drained only once CreateInstance has put that component into a scene. Tests therefore
 * post, step the scene and then look at what ran. Because the queue outlives a single scene, each
 * test must leave it empty for the next.
 */
#include "common/components/InvokeOnMainThread.h"
#include "common/Log.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace Cobaltine;

namespace {
// With an instance in the scene, the step in TearDown drains what a test left behind. Without one
// the posts stay, and the count check reports them here and not in some later test.
struct QueueFixture : ::testing::Test {
    Engine::Scene scene;
    Engine::FixedClock clock;
    void SetUp() override { ASSERT_EQ(InvokeOnMainThread::PendingCount(), 0u); }
    void TearDown() override {
        scene.Step(clock); // nothing leaks into the next test
        EXPECT_EQ(InvokeOnMainThread::PendingCount(), 0u);
    }
};
} // namespace

TEST_F(QueueFixture, CreateInstanceMakesOneSurvivingObject) {
    InvokeOnMainThread* q = InvokeOnMainThread::CreateInstance();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(InvokeOnMainThread::CreateInstance(), q);
    EXPECT_EQ(InvokeOnMainThread::Instance(), q);
    EXPECT_EQ(q->Object().Name(), "InvokeOnMainThread");
    EXPECT_TRUE(q->Object().SurvivesLoad());
    // A single root shows that the second CreateInstance call added no object.
    EXPECT_EQ(scene.Roots().size(), 1u);

    Engine::Scene::RegisterScene("queue-test-next", [](Engine::Scene& s) { s.CreateObject("next"); });
    ASSERT_TRUE(scene.LoadScene("queue-test-next"));
    EXPECT_EQ(scene.Find("InvokeOnMainThread"), &q->Object());
    int ran = 0;
    InvokeOnMainThread::Action([&](const std::any&) { ++ran; }, {});
    scene.Step(clock);
    EXPECT_EQ(ran, 1);
}

TEST_F(QueueFixture, RunsQueuedPairsInOrderWithTheirArguments) {
    InvokeOnMainThread* q = InvokeOnMainThread::CreateInstance();
    std::vector<std::string> seen;
    // std::any keeps the exact type, so the arguments are wrapped in std::string; a bare literal
    // would be held as const char* and this cast would throw.
    auto record = [&](const std::any& arg) {
        seen.push_back(arg.has_value() ? std::any_cast<std::string>(arg) : std::string("<none>"));
    };
    InvokeOnMainThread::Action(record, std::string("first"));
    q->QueueAction(record, std::any());
    InvokeOnMainThread::Action(record, std::string("third"));
    EXPECT_TRUE(seen.empty()); // nothing runs before the frame
    scene.Step(clock);
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "<none>", "third"}));
    // A second frame must add nothing: each pair runs once.
    scene.Step(clock);
    EXPECT_EQ(seen.size(), 3u);
}

// The nested post lands behind callback 2, which is already waiting, and still runs within the
// same step, giving 1, 2, 3. A callback that always posts itself again would thus keep the drain
// from ending.
TEST_F(QueueFixture, ACallbackThatQueuesExtendsTheSameDrain) {
    InvokeOnMainThread::CreateInstance();
    std::vector<int> order;
    InvokeOnMainThread::Action(
        [&](const std::any&) {
            order.push_back(1);
            InvokeOnMainThread::Action([&](const std::any&) { order.push_back(3); }, {});
        },
        {});
    InvokeOnMainThread::Action([&](const std::any&) { order.push_back(2); }, {});
    scene.Step(clock);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(QueueFixture, PostsBeforeTheInstanceExistsAreKept) {
    int ran = 0;
    InvokeOnMainThread::Action([&](const std::any& a) { ran += std::any_cast<int>(a); }, 5);
    scene.Step(clock);
    EXPECT_EQ(ran, 0);
    InvokeOnMainThread::CreateInstance();
    scene.Step(clock);
    EXPECT_EQ(ran, 5);
}

TEST_F(QueueFixture, AFailingCallbackIsLoggedAndTheRestStillRun) {
    LogCapture cap;
    InvokeOnMainThread::CreateInstance();
    int ran = 0;
    // The argument holds a string, so the cast throws std::bad_any_cast; the drain must catch it,
    // log one error and go on.
    InvokeOnMainThread::Action([](const std::any& a) { (void)std::any_cast<int>(a); },
                               std::string("not an int"));
    InvokeOnMainThread::Action([&](const std::any&) { ++ran; }, {});
    scene.Step(clock);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(cap.Count(LogLevel::Error), 1u);
}

TEST_F(QueueFixture, ConcurrentProducersAreDrainedInOrderOnTheMainThread) {
    InvokeOnMainThread::CreateInstance();
    constexpr int Producers = 6;
    constexpr int PerProducer = 2000;
    struct Item {
        int producer;
        int sequence;
    };
    // These two vectors have no lock: only the callbacks write to them, and those run inside Step
    // on the main thread. The recorded thread ids confirm it.
    std::vector<Item> ran;
    std::vector<std::thread::id> threads;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> producers;
    for (int p = 0; p < Producers; ++p) {
        producers.emplace_back([&, p] {
            ++ready;
            // The producers wait at this gate until all six are running, so that their posts
            // really overlap.
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < PerProducer; ++i)
                InvokeOnMainThread::Action(
                    [&](const std::any& a) {
                        ran.push_back(std::any_cast<Item>(a));
                        threads.push_back(std::this_thread::get_id());
                    },
                    Item{p, i});
        });
    }
    while (ready < Producers)
        std::this_thread::yield();
    go = true;
    // The main thread keeps stepping frames while the producers post.
    int frames = 0;
    while (ran.size() < size_t(Producers * PerProducer)) {
        scene.Step(clock);
        ++frames;
        if (frames % 64 == 0)
            std::this_thread::yield();
        ASSERT_LT(frames, 10'000'000);
    }
    for (auto& t : producers)
        t.join();
    // One more step after the joins would bring out a pair that ran twice, as the total must still
    // be 12000.
    scene.Step(clock);
    ASSERT_EQ(ran.size(), size_t(Producers * PerProducer));
    // Order is promised per producer only. Items of different producers may interleave, so each
    // producer has its own expected number, counting from 0 to 1999.
    std::vector<int> next(Producers, 0);
    for (const Item& item : ran) {
        ASSERT_EQ(item.sequence, next[size_t(item.producer)]) << "producer " << item.producer;
        ++next[size_t(item.producer)];
    }
    for (auto id : threads)
        ASSERT_EQ(id, mainThread);
}
