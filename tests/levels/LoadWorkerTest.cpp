/*
 * Runs the level parser on a background thread and checks how each run can end: with data, with an
 * error text, or with neither when it was stopped first. Results are read only after the worker
 * reports stopped, since until then its thread may still be producing them.
 */
#include "LevelTestSupport.h"

#include "levels/LevelFileParser.h"
#include "levels/LoadWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

namespace {
// Waits for the worker's thread to report stopped (bounded, so a hang fails instead of blocking).
bool WaitStopped(const Worker& worker) {
    // At least five seconds in 1 ms sleeps; the flag is read once more afterwards, so a stop
    // during the last sleep still counts.
    for (int i = 0; i < 5000 && !worker.Stopped(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return worker.Stopped();
}
} // namespace

TEST(LoadWorker, ParsesTheFileOnItsThreadAndHandsOverTheData) {
    auto worker = Worker::Create<LoadWorker>(LevelTest::WorkedExample());
    worker->StartWorker();
    ASSERT_TRUE(WaitStopped(*worker));
    EXPECT_FALSE(worker->Error().has_value());
    EXPECT_FALSE(worker->GaveUp());
    auto data = worker->TakeData();
    ASSERT_TRUE(data);
    // Compares contents with a direct parse of the same bytes, not pointers.
    EXPECT_EQ(*data, *LevelFileParser::Parse(LevelTest::WorkedExample()).data);
}

TEST(LoadWorker, MalformedFileEndsWithMessageAndFailureTypeAndNoData) {
    auto bytes = LevelTest::WorkedExample();
    bytes.resize(123);
    auto worker = Worker::Create<LoadWorker>(bytes);
    worker->StartWorker();
    ASSERT_TRUE(WaitStopped(*worker));
    ASSERT_TRUE(worker->Error().has_value());
    EXPECT_EQ(*worker->Error(),
              "Region 0: The triangle entry count 6 at byte 96 needs 24 more bytes but only 23 "
              "remain.\nCobaltine::Tintwork::LevelFileParser::FormatError");
    EXPECT_FALSE(worker->HasData());
}

TEST(LoadWorker, StopBeforeStartRunsNoParseStep) {
    auto worker = Worker::Create<LoadWorker>(LevelTest::WorkedExample());
    // The early stop must survive StartWorker, and the worker must still reach the stopped state
    // or the wait would time out.
    worker->Stop();
    worker->StartWorker();
    ASSERT_TRUE(WaitStopped(*worker));
    EXPECT_FALSE(worker->Error().has_value());
    EXPECT_FALSE(worker->HasData());
}

TEST(LoadWorker, DroppedWhileRunningIsSafe) {
    // The loader may drop a cancelled worker mid-parse; the thread keeps its own reference.
    LevelTest::TempResources unused;
    // Repeated because the stop may land before, during or after the parse.
    for (int i = 0; i < 8; ++i) {
        auto worker = Worker::Create<LoadWorker>(LevelTest::WorkedExample());
        worker->StartWorker();
        worker->Stop();
    }
    // The loop kept no handles, so only the global wait can tell that these threads ended.
    EXPECT_TRUE(Worker::WaitForAllStopped(10));
}
