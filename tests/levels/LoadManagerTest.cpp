#include "LevelTestSupport.h"

#include "common/Log.h"
#include "common/Worker.h"
#include "engine/LowMemory.h"
#include "engine/ResourceRequest.h"
#include "engine/Scene.h"
#include "levels/LoadManager.h"

#include <gtest/gtest.h>

#include <map>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

namespace {

// A scene with a load manager, a fixed clock and levels "L0".."Ln" whose files are the worked
// example. Frame() first lets every background read and parser thread finish, so what a frame
// does depends only on the frame number, never on thread timing.
struct LoadManagerFixture : ::testing::Test {
    LevelTest::TempResources resources;
    Engine::Scene scene;
    Engine::FixedClock clock{0.1};
    LoadManager* manager = nullptr;
    std::map<std::string, std::unique_ptr<LevelData>> levels;
    // "<level>:<success>@<frame>" for every callback, in call order.
    std::vector<std::string> calls;

    void MakeManager(int32_t maxLoadedLevels) {
        manager = &scene.CreateObject("load_manager").AddComponent<LoadManager>(maxLoadedLevels);
    }
    LevelData& Level(const std::string& id) {
        auto& slot = levels[id];
        if (!slot) {
            if (!std::filesystem::exists(resources.Root() / "levels" / id))
                resources.WriteLevel(id, LevelTest::WorkedExample());
            slot = std::make_unique<LevelData>("levels/" + id);
        }
        return *slot;
    }
    LoadComplete Record(const std::string& tag) {
        return [this, tag](LevelData&, bool success) {
            calls.push_back(tag + ":" + (success ? "ok" : "fail") + "@" + std::to_string(scene.FrameCount()));
        };
    }
    int32_t Request(const std::string& id, const std::string& tag = "") {
        return manager->LoadLevel(Level(id), Record(tag.empty() ? id : tag));
    }
    void Frame() {
        ASSERT_TRUE(Engine::ResourceRequest::WaitForPending(10));
        ASSERT_TRUE(Worker::WaitForAllStopped(10));
        scene.Step(clock);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Requests and fully loads each level in turn (two frames per level).
    void Hold(std::initializer_list<std::string> ids) {
        for (const auto& id : ids) {
            Request(id, "hold");
            Frames(2);
            ASSERT_NE(Level(id).LevelFileData(), nullptr) << id;
        }
        calls.clear();
    }
    std::vector<std::string> Held() const {
        std::vector<std::string> out;
        for (LevelData* l : manager->LoadedLevels())
            out.push_back(l->Id());
        return out;
    }
    bool Attached(const std::string& id) { return Level(id).LevelFileData() != nullptr; }
    void TearDown() override {
        scene.Clear();
        Worker::WaitForAllStopped(10);
        Engine::ResourceRequest::WaitForPending(10);
    }
};

} // namespace

TEST_F(LoadManagerFixture, LoadsALevelAndAttachesItsFile) {
    MakeManager(25);
    EXPECT_EQ(Request("L0"), 1);
    EXPECT_FALSE(Attached("L0"));
    Frame(); // the resource read is seen, the parser starts
    EXPECT_TRUE(calls.empty());
    Frame(); // the parser has stopped: attached, callback
    EXPECT_EQ(calls, std::vector<std::string>{"L0:ok@2"});
    ASSERT_TRUE(Attached("L0"));
    EXPECT_EQ(Level("L0").LevelFileData()->regions.size(), 1u);
    EXPECT_EQ(manager->ActiveOperationCount(), 0u);
}

TEST_F(LoadManagerFixture, RequestForAttachedLevelAnswersZeroAndBecomesMostRecent) {
    MakeManager(25);
    Hold({"A", "B"});
    EXPECT_EQ(Held(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Request("A"), 0);
    EXPECT_EQ(Held(), (std::vector<std::string>{"B", "A"}));
    Frames(3);
    EXPECT_TRUE(calls.empty());
    // Every request used up an id, also the one that answered 0.
    EXPECT_EQ(Request("C"), 4);
}

TEST_F(LoadManagerFixture, RequestsForOneLevelShareAnOperation) {
    MakeManager(25);
    int32_t first = Request("A", "first");
    int32_t second = Request("A", "second");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(manager->ActiveOperationCount(), 1u);
    EXPECT_EQ(Held(), std::vector<std::string>{"A"});
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:ok@2", "second:ok@2"}));
}

TEST_F(LoadManagerFixture, FourRunAtOnceAndTheFifthStartsWhenOneFinishes) {
    MakeManager(25);
    for (const char* id : {"A", "B", "C", "D", "E"})
        Request(id);
    EXPECT_EQ(manager->ActiveOperationCount(), 4u);
    EXPECT_EQ(manager->QueuedOperationCount(), 1u);
    Frame();
    EXPECT_LE(Worker::RunningCount(), LoadManager::MaxLoadingOperations);
    Frame(); // A finishes; E starts in the same frame; B..D wait for the next frames
    EXPECT_EQ(calls, std::vector<std::string>{"A:ok@2"});
    EXPECT_EQ(manager->ActiveOperationCount(), 4u);
    EXPECT_EQ(manager->QueuedOperationCount(), 0u);
    Frames(5);
    // One finished load per frame; E's read was seen in frame 6 and its parse finished in frame 7.
    EXPECT_EQ(calls, (std::vector<std::string>{"A:ok@2", "B:ok@3", "C:ok@4", "D:ok@5", "E:ok@7"}));
}

TEST_F(LoadManagerFixture, CancellingOneOfTwoRequestsKeepsTheLoad) {
    MakeManager(25);
    int32_t a1 = Request("A", "a1");
    Request("A", "a2");
    manager->Cancel("A", a1);
    EXPECT_TRUE(manager->IsLoading("A"));
    Frames(2);
    EXPECT_EQ(calls, std::vector<std::string>{"a2:ok@2"});
}

TEST_F(LoadManagerFixture, CancellingTheLastRequestStopsTheLoadAndFreesTheSlot) {
    MakeManager(25);
    int32_t a1 = Request("A", "a1");
    int32_t a2 = Request("A", "a2");
    for (const char* id : {"B", "C", "D", "E"})
        Request(id);
    Frame(); // A's parser is running
    manager->Cancel("A", a1);
    manager->Cancel("A", a2);
    EXPECT_FALSE(manager->IsLoading("A"));
    // The freed slot is not filled by the cancellation itself.
    EXPECT_EQ(manager->ActiveOperationCount(), 3u);
    EXPECT_EQ(manager->QueuedOperationCount(), 1u);
    // The next request fills it: F is queued behind E, and E starts.
    Request("F");
    EXPECT_EQ(manager->ActiveOperationCount(), 4u);
    EXPECT_EQ(manager->QueuedOperationCount(), 1u);
    Frames(10);
    EXPECT_FALSE(Attached("A"));
    for (const auto& c : calls)
        EXPECT_NE(c.substr(0, 2), "a1");
    EXPECT_EQ(calls.size(), 5u); // B, C, D, E, F
}

TEST_F(LoadManagerFixture, CancelEveryRequestWithMinusOne) {
    MakeManager(25);
    Request("A", "a1");
    Request("A", "a2");
    manager->Cancel("A", -1);
    EXPECT_FALSE(manager->IsLoading("A"));
    Frames(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(Attached("A"));
}

TEST_F(LoadManagerFixture, CancellingAQueuedRequestRemovesItQuietly) {
    MakeManager(25);
    for (const char* id : {"A", "B", "C", "D"})
        Request(id);
    int32_t e = Request("E");
    LogCapture cap;
    manager->Cancel("E", e);
    manager->Cancel("nothing", 7); // unknown level: nothing happens
    manager->Cancel("A", 999);     // unknown id: A keeps its request
    EXPECT_EQ(manager->QueuedOperationCount(), 0u);
    EXPECT_EQ(manager->ActiveOperationCount(), 4u);
    Frames(6);
    EXPECT_EQ(cap.Count(LogLevel::Error), 0u);
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_FALSE(Attached("E"));
}

TEST_F(LoadManagerFixture, UnloadingRuleDropsTheLeastRecentlyRequested) {
    MakeManager(3);
    Hold({"P", "Q", "S"});
    Request("T");
    EXPECT_FALSE(Attached("P"));
    EXPECT_TRUE(Attached("Q"));
    EXPECT_TRUE(Attached("S"));
    EXPECT_EQ(Held(), (std::vector<std::string>{"Q", "S", "T"}));
}

TEST_F(LoadManagerFixture, UnloadingRuleSkipsALevelWithAPendingLoad) {
    MakeManager(3);
    Hold({"Q", "S"});
    Request("P"); // pending
    EXPECT_EQ(Request("Q"), 0);
    EXPECT_EQ(Request("S"), 0);
    EXPECT_EQ(Held(), (std::vector<std::string>{"P", "Q", "S"}));
    Request("T");
    // P was the only entry examined; it is pending, so it stays and no newer one goes instead.
    EXPECT_EQ(Held(), (std::vector<std::string>{"P", "Q", "S", "T"}));
    EXPECT_TRUE(Attached("Q"));
    EXPECT_TRUE(Attached("S"));
}

TEST_F(LoadManagerFixture, NoLimitNeverUnloads) {
    MakeManager(0);
    for (int i = 0; i < 30; ++i)
        Request("L" + std::to_string(i));
    Frames(70);
    EXPECT_EQ(calls.size(), 30u);
    EXPECT_EQ(manager->LoadedLevels().size(), 30u);
    for (int i = 0; i < 30; ++i)
        EXPECT_TRUE(Attached("L" + std::to_string(i)));
}

TEST_F(LoadManagerFixture, LowMemoryWithTenLevelsKeepsSeven) {
    MakeManager(25);
    Hold({"L0", "L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9"});
    LogCapture cap;
    Engine::LowMemory::Simulate();
    EXPECT_TRUE(
        cap.Contains(LogLevel::Info, "Low memory, setting maxLoadedLevels to 8 (Num loaded levels == 10)"));
    EXPECT_EQ(manager->MaxLoadedLevels(), 8);
    EXPECT_EQ(Held(), (std::vector<std::string>{"L3", "L4", "L5", "L6", "L7", "L8", "L9"}));
    for (const char* gone : {"L0", "L1", "L2"})
        EXPECT_FALSE(Attached(gone));
    // The lowered limit stays: the next request keeps eight.
    Request("L0");
    EXPECT_EQ(manager->LoadedLevels().size(), 8u);
}

TEST_F(LoadManagerFixture, LowMemoryWithThreeLevelsUnloadsAll) {
    MakeManager(25);
    Hold({"A", "B", "C"});
    LogCapture cap;
    Engine::LowMemory::Notify();
    EXPECT_TRUE(
        cap.Contains(LogLevel::Info, "Low memory, setting maxLoadedLevels to 1 (Num loaded levels == 3)"));
    EXPECT_TRUE(manager->LoadedLevels().empty());
    for (const char* gone : {"A", "B", "C"})
        EXPECT_FALSE(Attached(gone));
}

TEST_F(LoadManagerFixture, PinnedLevelInPlayIsNeverDetached) {
    MakeManager(25);
    Hold({"A", "B", "Play", "C"});
    manager->SetPinnedLevelId("Play");
    Engine::LowMemory::Notify(); // limit 2 from four held
    EXPECT_TRUE(Attached("Play"));
    EXPECT_EQ(Held(), (std::vector<std::string>{"Play", "C"}));
    Engine::LowMemory::Notify(); // limit 1 from two held: only C can go
    EXPECT_TRUE(Attached("Play"));
    EXPECT_EQ(Held(), std::vector<std::string>{"Play"});
    Request("D");
    Frames(2);
    EXPECT_TRUE(Attached("Play"));
    EXPECT_EQ(Held(), (std::vector<std::string>{"Play", "D"}));
    // Once play ends the pin goes, and the level is subject to the rule again.
    manager->SetPinnedLevelId("");
    Request("E");
    EXPECT_FALSE(Attached("Play"));
    EXPECT_FALSE(Attached("D"));
    EXPECT_EQ(Held(), std::vector<std::string>{"E"});
}

TEST_F(LoadManagerFixture, MissingBytesResourceFailsEveryRequester) {
    MakeManager(25);
    resources.Write("levels/gone", "gone\nlevels/gone_file");
    levels["gone"] = std::make_unique<LevelData>("levels/gone");
    LogCapture cap;
    manager->LoadLevel(*levels["gone"], Record("g1"));
    manager->LoadLevel(*levels["gone"], Record("g2"));
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"g1:fail@1", "g2:fail@1"}));
    EXPECT_TRUE(cap.Contains(LogLevel::Error,
                             "[LevelLoadManager] Error loading level btyes file from resources. Id: "
                             "gone, Resource path: levels/gone_file_bytes"));
    EXPECT_FALSE(levels["gone"]->LevelFileData());
    // A later request tries again from the start.
    resources.WriteBytes("levels/gone_file_bytes", LevelTest::WorkedExample());
    manager->LoadLevel(*levels["gone"], Record("g3"));
    Frames(2);
    EXPECT_EQ(calls.back(), "g3:ok@3");
    EXPECT_TRUE(levels["gone"]->LevelFileData());
}

TEST_F(LoadManagerFixture, DescriptorWithoutPathFailsAsMissingResource) {
    MakeManager(25);
    resources.Write("levels/oneline", "oneline");
    LevelData level("levels/oneline");
    LogCapture cap;
    manager->LoadLevel(level, Record("x"));
    Frame();
    EXPECT_EQ(calls, std::vector<std::string>{"x:fail@1"});
    EXPECT_TRUE(cap.Contains(LogLevel::Error,
                             "[LevelLoadManager] Error loading level btyes file from resources. Id: "
                             "oneline, Resource path: _bytes"));
}

TEST_F(LoadManagerFixture, TruncatedFileFailsWithTheParserMessageAndAttachesNothing) {
    MakeManager(25);
    auto bytes = LevelTest::WorkedExample();
    bytes.resize(123);
    resources.WriteLevel("cut", bytes);
    LogCapture cap;
    Request("cut");
    Frames(2);
    EXPECT_EQ(calls, std::vector<std::string>{"cut:fail@2"});
    EXPECT_FALSE(Attached("cut"));
    EXPECT_EQ(cap.Texts(LogLevel::Error),
              std::vector<std::string>{
                  "[LevelLoadManager] Error loading level file with Id cut. Error message: Region "
                  "0: The triangle entry count 6 at byte 96 needs 24 more bytes but only 23 "
                  "remain.\nCobaltine::Tintwork::LevelFileParser::FormatError"});
}

TEST_F(LoadManagerFixture, CallbacksMayRequestAndCancelDuringDispatch) {
    MakeManager(25);
    int32_t later = 0;
    manager->LoadLevel(Level("A"), [&](LevelData& level, bool success) {
        calls.push_back("first:" + level.Id() + (success ? ":ok" : ":fail"));
        manager->Cancel("A", later); // withdraws the next callback of this dispatch
        EXPECT_EQ(manager->LoadLevel(Level("A"), Record("again")), 0); // attached already
        manager->LoadLevel(Level("B"), Record("B"));
    });
    later = Request("A", "withdrawn");
    Frames(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:A:ok", "B:ok@4"}));
}
