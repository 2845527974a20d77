// The platform layer's asynchronous resource load and low-memory notification, as the load
// manager uses them.
#include "LevelTestSupport.h"

#include "common/Log.h"
#include "engine/LowMemory.h"
#include "engine/ResourceRequest.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(ResourceRequest, CompletesOnALaterFrameWithTheBytes) {
    LevelTest::TempResources resources;
    // The length is passed because the literal holds a zero byte: a std::string built from the
    // pointer alone would stop there, and one byte would be written instead of three.
    resources.Write("levels/a_bytes", std::string("\x01\x00\x02", 3));
    Scene scene;
    FixedClock clock;
    scene.Step(clock);
    auto request = ResourceRequest::Load("levels/a_bytes");
    ASSERT_TRUE(ResourceRequest::WaitForPending(10));
    // The read has finished, but the frame that asked has not ended.
    EXPECT_FALSE(request->Done());
    EXPECT_FALSE(request->Bytes().has_value());
    scene.Step(clock);
    ASSERT_TRUE(request->Done());
    ASSERT_TRUE(request->Bytes().has_value());
    EXPECT_EQ(*request->Bytes(), (std::vector<uint8_t>{1, 0, 2}));
    EXPECT_EQ(request->Text(), std::string("\x01\x00\x02", 3));
    // Release gives up the bytes but leaves the request done, so Done alone does not mean that
    // there is data.
    request->Release();
    EXPECT_TRUE(request->Done());
    EXPECT_FALSE(request->Bytes().has_value());
}

TEST(ResourceRequest, MissingOrRefusedResourceGivesNone) {
    LevelTest::TempResources resources;
    resources.Write("inside", "x");
    Scene scene;
    FixedClock clock;
    // A path that yields nothing takes the same course as a good one, pending until the frame ends
    // and then done, so a caller tells the two apart by Bytes and not by Done.
    for (const char* path : {"levels/missing", "../inside", "/etc/hostname", "", "levels"}) {
        auto request = ResourceRequest::Load(path);
        ASSERT_TRUE(ResourceRequest::WaitForPending(10));
        EXPECT_FALSE(request->Done()) << path;
        scene.Step(clock);
        EXPECT_TRUE(request->Done()) << path;
        EXPECT_FALSE(request->Bytes().has_value()) << path;
    }
}

TEST(ResourceRequest, WithoutASceneIsDoneWhenTheReadFinishes) {
    LevelTest::TempResources resources;
    resources.Write("t", "text");
    // With no scene there is no frame to wait for, and Done turns true once the read ends, without
    // a Step.
    ASSERT_EQ(Scene::Current(), nullptr);
    auto request = ResourceRequest::Load("t");
    ASSERT_TRUE(ResourceRequest::WaitForPending(10));
    EXPECT_TRUE(request->Done());
    EXPECT_EQ(request->Text(), "text");
}

TEST(ResourceRequest, DroppingAPendingRequestIsSafe) {
    LevelTest::TempResources resources;
    // A megabyte makes it likely that the read is still running when its handle is dropped.
    resources.Write("big", std::string(1 << 20, 'x'));
    for (int i = 0; i < 8; ++i)
        ResourceRequest::Load("big").reset();
    EXPECT_TRUE(ResourceRequest::WaitForPending(10));
    EXPECT_EQ(ResourceRequest::PendingCount(), 0);
}

TEST(LowMemory, NotifyRunsEverySubscriberUntilRemoved) {
    int a = 0, b = 0;
    auto ta = LowMemory::OnLowMemory().Add([&] { ++a; });
    auto tb = LowMemory::OnLowMemory().Add([&] { ++b; });
    // The count is static and may already have been raised, so the test compares against its value
    // here. Three notifications follow: a hears the first, b the first two, and the last finds
    // neither subscribed but is still counted.
    int before = LowMemory::NotificationCount();
    LowMemory::Notify();
    LowMemory::OnLowMemory().Remove(ta);
    {
        Cobaltine::LogCapture cap;
        LowMemory::Simulate();
        EXPECT_TRUE(cap.Contains(Cobaltine::LogLevel::Info, "[LowMemory] Simulated low-memory notification"));
    }
    LowMemory::OnLowMemory().Remove(tb);
    LowMemory::Notify();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(LowMemory::NotificationCount(), before + 3);
}
