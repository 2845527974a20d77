#pragma once
// Shared pieces of the advertising tests: a scene with the main-thread queue, a fast seeded
// simulated network, the remote id holder, and Pump(), which steps frames until a condition holds
// while the network's thread answers (bounded, so a broken flow fails instead of hanging).
#include "ads/AdNetworkHandler.h"
#include "ads/MobileAdsSettings.h"
#include "ads/simulated/SimulatedAdNetwork.h"
#include "boot/remoteAds.h"
#include "common/Log.h"
#include "common/components/InvokeOnMainThread.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace AdsTest {

using Cobaltine::AdNetworkHandler;
using State = Cobaltine::AdNetworkHandler::AdState;

inline Cobaltine::SimulatedAdConfig FastConfig(uint32_t seed = 7) {
    Cobaltine::SimulatedAdConfig c;
    c.seed = seed;
    c.minLatencySeconds = 0.0005;
    c.maxLatencySeconds = 0.002;
    c.openLatencySeconds = 0.0005;
    c.minViewSeconds = 0.0005;
    c.maxViewSeconds = 0.002;
    return c;
}

// Every network kind on one id, as a shipped configuration may choose.
inline Cobaltine::MobileAdsSettings AllAdMob() {
    Cobaltine::MobileAdsSettings s;
    s.adsEnabled = true;
    s.androidSettings = {"AdMob", "AdMob", "AdMob"};
    return s;
}

struct SceneFixture : ::testing::Test {
    Engine::Scene scene;
    Engine::FixedClock clock;
    Cobaltine::LogCapture log;
    std::unique_ptr<Cobaltine::SimulatedAdNetwork> network;

    void SetUp() override {
        Cobaltine::InvokeOnMainThread::CreateInstance();
        auto& ids = scene.CreateObject("remoteAds").AddComponent<remoteAds>();
        ids.admobId = "app-1";
        ids.admobbannerId = "banner-1";
        ids.admobInterId = "inter-1";
        ids.admobReward = "reward-1";
        network = std::make_unique<Cobaltine::SimulatedAdNetwork>(FastConfig());
    }
    void TearDown() override {
        network.reset(); // its thread stops; nothing more is posted
        scene.Step(clock);
        scene.Clear();
    }
    void UseNetwork(Cobaltine::SimulatedAdConfig config) {
        network = std::make_unique<Cobaltine::SimulatedAdNetwork>(config);
    }

    // Steps frames until done() holds; false after about five seconds of real time.
    bool Pump(const std::function<bool()>& done) {
        for (int i = 0; i < 20000; ++i) {
            scene.Step(clock);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
        return false;
    }
    // Steps until the network has nothing left to say and every report has run.
    bool Settle() {
        return Pump([&] {
            return network->PendingJobs() == 0 && Cobaltine::InvokeOnMainThread::PendingCount() == 0;
        });
    }
};

} // namespace AdsTest
