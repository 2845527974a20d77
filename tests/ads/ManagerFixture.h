#pragma once
// The ads manager in a small scene: a save manager over a temporary data directory (a test writes
// the stored answer first), the simulated network at full fill, a local server as the ad service's
// consent endpoint, and a popup opener that records what was opened.
#include "AdsTestSupport.h"
#include "ads/MobileAdsManager.h"
#include "engine/net/LocalHttpServer.h"
#include "save/SaveFileCodec.h"
#include "save/SaveManager.h"
#include "save/TempDataDir.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

namespace AdsTest {

struct ManagerFixture : SceneFixture {
    TestSupport::TempDataDir dir;
    TestNet::LocalHttpServer server;
    Cobaltine::MobileAdsSettings settings = AllAdMob();
    Cobaltine::MobileAdsManager* manager = nullptr;
    std::vector<std::string> popupsOpened;
    bool popupLayer = true;

    void SetUp() override {
        SceneFixture::SetUp();
        Cobaltine::MobileAdsSdk::SetCurrent(network.get());
        Cobaltine::MobileAdsManager::SetPopupOpener([this](const std::string& id) {
            if (!popupLayer)
                return false;
            popupsOpened.push_back(id);
            return true;
        });
        scene.CreateObject("saves").AddComponent<Cobaltine::SaveManager>();
    }
    void TearDown() override {
        Cobaltine::MobileAdsManager::SetPopupOpener(nullptr);
        scene.Clear(); // the manager and its handlers go before the network
        Cobaltine::MobileAdsSdk::SetCurrent(nullptr);
        SceneFixture::TearDown();
    }
    void UseNetwork(Cobaltine::SimulatedAdConfig config) {
        SceneFixture::UseNetwork(config);
        Cobaltine::MobileAdsSdk::SetCurrent(network.get());
    }
    void WriteSection(const std::string& sectionJson) {
        TestSupport::TempDataDir::Write(
            dir.SaveFile(),
            Cobaltine::SaveFileCodec::Encode(R"({"mobile_ads_manager": )" + sectionJson + "}"));
    }
    void ConsentAnswer(const std::string& body, int status = 200) {
        server.Text("/getconfig/pubvendors", body, status);
    }
    // Creates the manager with the fixture's settings and steps its first frame.
    Cobaltine::MobileAdsManager& Start(std::function<void(Cobaltine::MobileAdsManager&)> configure = {}) {
        manager = &scene.CreateObject("ads").AddConfigured<Cobaltine::MobileAdsManager>(
            [&](Cobaltine::MobileAdsManager& m) {
                m.settings = &settings;
                m.retryWaitTime = 0.5f;
                m.consentServiceAddress = server.Url("/");
                m.consentRequestOptions = {1.0, 2.0, 64 * 1024};
                if (configure)
                    configure(m);
            });
        scene.Step(clock);
        return *manager;
    }
    // Waits for the location check (when one runs) to decide.
    bool Decided() {
        return Pump([&] {
            return manager->GetUserLocation() != Cobaltine::UserLocation::Unknown ||
                   log.Contains(Cobaltine::LogLevel::Info, "[MobileAdsManager] User location: Unknown");
        });
    }
};

} // namespace AdsTest
