// The simulated network's house ads on screen, headless on the software renderer: the banner
// strip, the interstitial's countdown and close button, the rewarded ad that colours itself and
// rewards only when watched to the end, all reached through taps at screen pixels. Screenshots are
// written to the build folder (test-shots/ads) at 540x960 and 1280x720.
#include "AdsTestSupport.h"
#include "ads/AdMobNetworkHandler.h"
#include "ads/simulated/SimulatedAdOverlay.h"
#include "engine/Resources.h"
#include "engine/sdl/HeadlessApp.h"
#include "engine/ui/EventSystem.h"

#include <filesystem>

using namespace Cobaltine;
using namespace AdsTest;

namespace {

struct OverlayCase {
    int width, height;
};

class AdOverlay : public ::testing::TestWithParam<OverlayCase> {
protected:
    std::unique_ptr<Engine::HeadlessApp> app;
    std::unique_ptr<SimulatedAdNetwork> network;
    std::unique_ptr<AdMobNetworkHandler> handler;
    MobileAdsSettings settings = AllAdMob();
    SimulatedAdOverlay* overlay = nullptr;
    LogCapture log;
    std::string shots = std::string(TW_BINARY_DIR) + "/test-shots/ads/";

    void SetUp() override {
        app = std::make_unique<Engine::HeadlessApp>(GetParam().width, GetParam().height);
        ASSERT_TRUE(app->Ok());
        Engine::Resources::SetRoot(TW_ADS_TEST_RESOURCES);
        std::filesystem::create_directories(shots);
        Engine::Scene& scene = app->GetScene();
        scene.CreateObject("event_system").AddComponent<Engine::EventSystem>();
        InvokeOnMainThread::CreateInstance();
        scene.CreateObject("remoteAds").AddComponent<remoteAds>();
        SimulatedAdConfig config = FastConfig(3);
        config.interstitialCloseDelaySeconds = 3;
        config.rewardedPlaySeconds = 2.5;
        network = std::make_unique<SimulatedAdNetwork>(config);
        overlay = &SimulatedAdOverlay::Create(scene, *network);
        settings.adMobConfig.androidConfig.showBannerOnStart = true;
        handler = std::make_unique<AdMobNetworkHandler>(network.get(), settings);
        handler->SetBannerAdsEnabled(true);
        handler->SetInterstitialAdsEnabled(true);
        handler->SetRewardAdsEnabled(true);
    }
    void TearDown() override {
        handler.reset();
        app->GetScene().Clear();
        network.reset();
        app.reset();
    }
    bool Pump(const std::function<bool()>& done) {
        for (int i = 0; i < 5000; ++i) {
            app->Step();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return false;
    }
    std::string Shot(const std::string& name) {
        const auto path = shots + name + "-" + std::to_string(GetParam().width) + "x" +
                          std::to_string(GetParam().height) + ".png";
        EXPECT_TRUE(app->SaveScreenshot(path));
        return path;
    }
    // The close button's centre in screenshot pixels (top-left origin).
    Vec2 CloseButton() const {
        const float s = SimulatedAdOverlay::FullScreenScale();
        return {GetParam().width / 2.0f + 190 * s, GetParam().height / 2.0f - 310 * s};
    }
    Engine::Rgba8 Pixel(int x, int y) { return app->Capture().GetPixel(x, y); }
};

bool Near(Engine::Rgba8 a, Engine::Rgba8 b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}
const Engine::Rgba8 InkPixel{61, 64, 91, 255};

} // namespace

TEST_P(AdOverlay, TheBannerIsAStripAtTheBottomThatHides) {
    handler->Initialize();
    ASSERT_TRUE(Pump([&] { return handler->BannerAdState() == State::Shown; }));
    app->Step();
    EXPECT_TRUE(overlay->BannerVisible());
    Shot("banner");
    const int w = GetParam().width, h = GetParam().height;
    const int strip = int(SimulatedAdNetwork::BannerHeightPixels(SdkAdSize::Banner));
    // A strip of the banner's height, centred at the bottom edge; the top of the screen untouched.
    // Probes 5 pixels inside the strip's left edge, clear of its badge and text.
    EXPECT_TRUE(Near(Pixel(w / 2 - 155, h - 4), InkPixel));
    EXPECT_TRUE(Near(Pixel(w / 2 - 155, h - strip + 2), InkPixel));
    EXPECT_FALSE(Near(Pixel(w / 2 - 155, h - strip - 3), InkPixel));
    EXPECT_FALSE(Near(Pixel(w / 2, 10), InkPixel));
    handler->HideBannerAd();
    app->Step();
    EXPECT_FALSE(overlay->BannerVisible());
    EXPECT_FALSE(Near(Pixel(w / 2 - 155, h - 4), InkPixel));
    // After a resize the banner keeps to the new bottom edge.
    handler->ShowBannerAd();
    ASSERT_TRUE(app->GetApp().Resize(h, w));
    app->Step(2);
    Shot("banner-resized");
    EXPECT_TRUE(Near(Pixel(h / 2 - 155, w - 4), InkPixel));
}

TEST_P(AdOverlay, TheInterstitialClosesOnlyAfterItsCountdown) {
    handler->Initialize();
    ASSERT_TRUE(Pump([&] { return handler->InterstitialAdState() == State::Loaded; }));
    int closed = 0;
    handler->OnInterstitialAdClosed.Add([&] { ++closed; });
    ASSERT_TRUE(handler->ShowInterstitialAd());
    ASSERT_TRUE(Pump([&] { return handler->InterstitialAdState() == State::Shown; }));
    EXPECT_TRUE(overlay->FullScreenVisible());
    EXPECT_FALSE(overlay->CloseButtonVisible());
    Shot("interstitial-countdown");
    const Vec2 close = CloseButton();
    app->Tap(close.x, close.y); // nothing there yet
    app->StepSeconds(1);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(overlay->FullScreenVisible());
    app->StepSeconds(2.1);
    EXPECT_TRUE(overlay->CloseButtonVisible());
    Shot("interstitial-close");
    EXPECT_TRUE(Near(Pixel(int(close.x), int(close.y) + 8), InkPixel, 30));
    app->Tap(close.x, close.y);
    ASSERT_TRUE(Pump([&] { return closed == 1; }));
    EXPECT_FALSE(overlay->FullScreenVisible());
    EXPECT_NE(handler->InterstitialAdState(), State::Shown);
}

TEST_P(AdOverlay, TheRewardedAdRewardsOnlyWhenWatchedToTheEnd) {
    handler->Initialize();
    ASSERT_TRUE(Pump([&] { return handler->RewardAdState() == State::Loaded; }));
    int granted = 0, closed = 0;
    handler->OnRewardAdGranted.Add([&](const std::string&, double) { ++granted; });
    handler->OnRewardAdClosed.Add([&] { ++closed; });

    // Closed after one of its two and a half seconds: no reward.
    ASSERT_TRUE(handler->ShowRewardAd());
    ASSERT_TRUE(Pump([&] { return handler->RewardAdState() == State::Shown; }));
    app->StepSeconds(1);
    Shot("rewarded-playing");
    EXPECT_FALSE(overlay->RewardEarned());
    const Vec2 close = CloseButton();
    app->Tap(close.x, close.y);
    ASSERT_TRUE(Pump([&] { return closed == 1; }));
    EXPECT_EQ(granted, 0);

    // Watched to the end: the reward, once.
    ASSERT_TRUE(Pump([&] { return handler->RewardAdState() == State::Loaded; }));
    ASSERT_TRUE(handler->ShowRewardAd());
    ASSERT_TRUE(Pump([&] { return handler->RewardAdState() == State::Shown; }));
    app->StepSeconds(2.6);
    EXPECT_TRUE(overlay->RewardEarned());
    Shot("rewarded-earned");
    app->Tap(close.x, close.y);
    app->Tap(close.x, close.y); // a second tap finds nothing to close
    ASSERT_TRUE(Pump([&] { return closed == 2; }));
    EXPECT_TRUE(Pump([&] { return network->PendingJobs() == 0 && InvokeOnMainThread::PendingCount() == 0; }));
    EXPECT_EQ(granted, 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AdOverlay, ::testing::Values(OverlayCase{540, 960}, OverlayCase{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });
