// Where the game asks for ads: the banner rules of screens, the banner's room in safe-area rects,
// the start-up interstitial of the currency manager and the home panel's interstitial, against
// the real ads manager and the simulated network (no window).
#include "AdsTestSupport.h"
#include "ads/MobileAdsManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Display.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "game/CurrencyManager.h"
#include "ui/screens/Screen.h"
#include "ui/screens/ScreenManager.h"

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;
using namespace AdsTest;

namespace {

struct PlacementFixture : SceneFixture {
    MobileAdsSettings settings = AllAdMob();
    MobileAdsManager* ads = nullptr;
    Engine::GameObject* canvas = nullptr;

    void SetUp() override {
        SceneFixture::SetUp();
        MobileAdsSdk::SetCurrent(network.get());
        Engine::Display::Reset();
        Engine::Display::SetSize(1000, 2000);
        canvas = &scene.CreateObject("canvas")
                      .AddConfigured<Engine::Canvas>([](Engine::Canvas& c) {
                          c.SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize);
                          c.SetScaleFactorSetting(1);
                      })
                      .Object();
        Engine::UIObject::RectOf(*canvas);
    }
    void TearDown() override {
        scene.Clear();
        MobileAdsSdk::SetCurrent(nullptr);
        Engine::Display::Reset();
        SceneFixture::TearDown();
    }
    MobileAdsManager& AddAds() {
        ads = &scene.CreateObject("ads").AddConfigured<MobileAdsManager>(
            [&](MobileAdsManager& m) { m.settings = &settings; });
        return *ads;
    }
    Screen& AddScreen(const char* id, bool banner) {
        auto& o = Engine::UIObject::Create(id, *canvas);
        auto& rt = Engine::UIObject::RectOf(o);
        rt.SetAnchors({0, 0}, {1, 1});
        rt.SetSizeDelta({0, 0});
        return o.AddConfigured<Screen>([&](Screen& s) {
            s.id = id;
            s.adjustForBannerAd = banner;
        });
    }
    size_t Lines(const std::string& text) {
        size_t n = 0;
        for (const auto& l : log.Texts(LogLevel::Info))
            n += l == text;
        return n;
    }
};

const std::string ShowBanner = "[AdMob] Showing banner ad", HideBanner = "[AdMob] Hiding banner ad";

} // namespace

TEST_F(PlacementFixture, AScreenShownBeforeTheAdsStartDecidesWhenTheyDo) {
    AddAds();
    Screen& game = AddScreen("game", true);
    Screen& home = AddScreen("home", false);
    game.Show(false, true); // the manager has not had its first frame: the decision waits
    EXPECT_TRUE(game.WaitsForAdManager());
    home.Show(false, true);
    home.Hide(false, true); // hidden before the ads start: its decision is dropped
    EXPECT_FALSE(home.WaitsForAdManager());
    scene.Step(clock); // the ads start
    ASSERT_TRUE(ads->IsInitialized());
    EXPECT_FALSE(game.WaitsForAdManager());
    // The game screen's deferred decision asked for the banner (the handler asks again itself once
    // the banner has loaded); the hidden home screen asked for nothing.
    EXPECT_GE(Lines(ShowBanner), 1u);
    EXPECT_EQ(Lines(HideBanner), 0u);
    ASSERT_TRUE(Pump([&] { return ads->BannerAdState() == MobileAdsManager::AdState::Shown; }));
    // Initialized now: the banner follows the last screen shown, at once.
    home.Show(false, true);
    EXPECT_EQ(ads->BannerAdState(), MobileAdsManager::AdState::Loaded);
    game.Show(false, true);
    EXPECT_EQ(ads->BannerAdState(), MobileAdsManager::AdState::Shown);
    // A tab inside the shown screen leaves the banner as that screen set it.
    Screen& tab = AddScreen("tab", false);
    tab.leavesBannerAlone = true;
    tab.Show(false, true);
    EXPECT_EQ(ads->BannerAdState(), MobileAdsManager::AdState::Shown);
    Settle();
}

TEST_F(PlacementFixture, WithBannerAdsOffScreensLeaveTheBannerAlone) {
    settings.androidSettings.bannerNetworkId = "None";
    AddAds();
    scene.Step(clock);
    AddScreen("game", true).Show(false, true);
    EXPECT_EQ(Lines(ShowBanner), 0u);
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    Settle();
}

TEST_F(PlacementFixture, TheBannersRoomIsAddedAtItsEdgeAndGoesWhenAdsAreRemoved) {
    struct Case {
        BannerPosition position;
        float top, bottom; // insets in pixels with a 40-pixel notch at the top
    };
    const float h = SimulatedAdNetwork::BannerHeightPixels(SdkAdSize::Banner);
    const Case cases[] = {{BannerPosition::Top, 40 + h, 0},
                          {BannerPosition::TopRight, 40 + h, 0},
                          {BannerPosition::Bottom, 40, h},
                          {BannerPosition::BottomLeft, 40, h}};
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c.position));
        scene.Clear();
        SetUp();
        Engine::Display::FakeNotch(40, 0);
        settings.adMobConfig.androidConfig.bannerPosition = c.position;
        AddAds();
        auto& o = Engine::UIObject::Create("content", *canvas);
        auto& rt = Engine::UIObject::RectOf(o);
        rt.SetAnchors({0, 0}, {1, 1});
        rt.SetSizeDelta({0, 0});
        o.AddConfigured<AdjustRectForSafeArea>([](AdjustRectForSafeArea& a) {
            a.adjustForSafeArea = true;
            a.adjustForBannerAd = true;
        });
        scene.Step(clock); // the rect adjusts before the ads start, then again when they do
        ASSERT_TRUE(ads->IsInitialized());
        EXPECT_FLOAT_EQ(-rt.OffsetMax().y, c.top);
        EXPECT_FLOAT_EQ(rt.OffsetMin().y, c.bottom);
        ads->RemoveAds();
        EXPECT_FLOAT_EQ(-rt.OffsetMax().y, 40);
        EXPECT_FLOAT_EQ(rt.OffsetMin().y, 0);
        Settle();
    }
}

TEST_F(PlacementFixture, AnInterstitialIsAskedForHalfASecondAfterTheCurrencyManagerStarts) {
    AddAds();
    scene.CreateObject("currencies").AddComponent<CurrencyManager>();
    const std::string asked = "[AdMob] Showing interstitial ad";
    while (scene.Time() < 0.45)
        scene.Step(clock);
    EXPECT_EQ(Lines(asked), 0u);
    scene.StepFrames(clock, 6);
    EXPECT_EQ(Lines(asked), 1u);
    // Not loaded yet (latency): refused, which starts nothing more; the request was made.
    Settle();
}

TEST_F(PlacementFixture, StartColouringAsksForAnInterstitialAfterFourTenthsOfASecond) {
    AddAds();
    auto& panel = scene.CreateObject("home_panel");
    auto& screens = scene.CreateObject("screens").AddConfigured<ScreenManager>(
        [&](ScreenManager& m) { m.homePanel = &panel; });
    scene.Step(clock);
    ASSERT_TRUE(Pump([&] { return ads->InterstitialAdState() == MobileAdsManager::AdState::Loaded; }));
    const double at = scene.Time();
    screens.startcoloring();
    EXPECT_FALSE(panel.ActiveSelf());
    while (scene.Time() - at < 0.38)
        scene.Step(clock);
    EXPECT_EQ(ads->InterstitialAdState(), MobileAdsManager::AdState::Loaded);
    scene.StepFrames(clock, 3);
    EXPECT_NE(ads->InterstitialAdState(), MobileAdsManager::AdState::Loaded); // shown
    Settle();
}
