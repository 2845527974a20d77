// The first network's handler against the simulated network: whole flows with the network's own
// thread answering, failures, the request contents, the banner's machine and removal.
#include "AdsTestSupport.h"
#include "ads/AdMobNetworkHandler.h"
#include "ads/VideoAdsNetworkHandler.h"
#include "engine/ui/Display.h"

using namespace Cobaltine;
using namespace AdsTest;

namespace {

// Holds one handler at a time, built on the base fixture's network and on `settings`. Tests may
// still change `settings` after Make: the child-directed flag is read again for a later load.
struct AdMobFixture : SceneFixture {
    MobileAdsSettings settings = AllAdMob();
    std::unique_ptr<AdMobNetworkHandler> handler;

    // Chooses the ad kinds before Initialize, which starts a load for the enabled ones only. The
    // ids are taken in the constructor, so a test that changes the remote holder does it before
    // calling this.
    AdMobNetworkHandler& Make(bool banner, bool inter, bool reward) {
        handler = std::make_unique<AdMobNetworkHandler>(network.get(), settings);
        handler->SetBannerAdsEnabled(banner);
        handler->SetInterstitialAdsEnabled(inter);
        handler->SetRewardAdsEnabled(reward);
        return *handler;
    }
    void TearDown() override {
        // The handler was given a bare pointer to the network, so it goes first, while the base
        // fixture still keeps the network alive.
        handler.reset();
        SceneFixture::TearDown();
    }
};

} // namespace

TEST_F(AdMobFixture, TakesItsIdsFromTheRemoteHolderAndStartsTheSdk) {
    auto& h = Make(false, true, false);
    EXPECT_EQ(h.AppId, "app-1");
    EXPECT_EQ(h.InterstitialAdUnitId, "inter-1");
    h.Initialize();
    EXPECT_TRUE(h.IsInitialized());
    EXPECT_EQ(network->InitializedAppId(), "app-1");
    for (const char* line :
         {"[AdMob] app-1", "[AdMob] banner-1", "[AdMob] inter-1", "[AdMob] reward-1",
          "[AdMob] Initializing AdMob, App Id: app-1", "[AdMob] Interstitial ads enabled, Unit Id: inter-1",
          "[AdMob] Interstitial Ad loading"})
        EXPECT_TRUE(log.Contains(LogLevel::Info, line)) << line;
    // Initialize sends the request itself, but the answer needs a stepped frame to reach the
    // handler, so the state is still Loading whatever the network's thread has done.
    EXPECT_EQ(h.InterstitialAdState(), State::Loading);
}

TEST_F(AdMobFixture, WithoutARemoteAppIdTheSdkStartsWithNone) {
    // Has to come before Make, which is where the id is taken. Initialize still runs, with an
    // empty app id.
    remoteAds::instance->admobId.reset();
    auto& h = Make(false, false, false);
    h.Initialize();
    EXPECT_EQ(network->InitializedAppId(), "");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[AdMob] Initializing AdMob, App Id: "));
}

TEST_F(AdMobFixture, InterstitialGoesRoundItsMachineAndReloadsAfterClosing) {
    auto& h = Make(false, true, false);
    int closed = 0;
    h.OnInterstitialAdClosed.Add([&] { ++closed; });
    h.Initialize();
    ASSERT_TRUE(Pump([&] { return h.InterstitialAdState() == State::Loaded; }));
    ASSERT_TRUE(h.ShowInterstitialAd());
    // The call only moves Loaded to Showing; Shown waits for the network's report.
    EXPECT_EQ(h.InterstitialAdState(), State::Showing);
    // Opening reports Shown, the viewer closes, the handler reloads at once.
    ASSERT_TRUE(Pump([&] { return closed == 1; }));
    EXPECT_EQ(h.InterstitialAdState(), State::Loading);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[AdMob] Interstitial Ad shown"));
    ASSERT_TRUE(Pump([&] { return h.InterstitialAdState() == State::Loaded; }));
    EXPECT_EQ(network->LoadRequests(), 2);
}

TEST_F(AdMobFixture, ShowWhileLoadingIsRefusedAndShowWithNothingStartsALoad) {
    auto& h = Make(false, true, false);
    h.Initialize();
    EXPECT_FALSE(h.ShowInterstitialAd());
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "[AdMob] Interstitial ad will not show because there is no loaded "
                             "interstitial ad to show, the interstitial ad is currently being loaded"));
    EXPECT_EQ(network->LoadRequests(), 1); // no second load
    Settle();
}

TEST_F(AdMobFixture, FailedLoadsReportTheSdkMessageAndLeaveNone) {
    // Codes 3 and 2 have a message; 42 has none, and then the line ends without the ", error:"
    // part.
    struct Case {
        int code;
        const char* line;
    } cases[] = {{3, "[AdMob] Interstitial Ad failed to load, error: No fill"},
                 {2, "[AdMob] Interstitial Ad failed to load, error: Network Error"},
                 {42, "[AdMob] Interstitial Ad failed to load"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto config = FastConfig();
        config.fillRate = 0;
        config.failureCodes = {c.code};
        // The old handler points at the network that UseNetwork replaces, so it goes first.
        handler.reset();
        UseNetwork(config);
        auto& h = Make(false, true, false);
        int failed = 0;
        h.OnInterstitialAdFailedToLoad.Add([&] { ++failed; });
        log.Clear();
        h.Initialize();
        ASSERT_TRUE(Pump([&] { return failed == 1; }));
        EXPECT_EQ(h.InterstitialAdState(), State::None);
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.line});
        // The handler does not retry by itself: that is the manager's.
        EXPECT_TRUE(Settle());
        EXPECT_EQ(network->LoadRequests(), 1);
    }
}

TEST_F(AdMobFixture, EveryRequestCarriesTestDevicesConsentAndChildDirection) {
    settings.adMobConfig.androidConfig.deviceTestIds = {"dev-1", "dev-2"};
    settings.adMobConfig.isChildDirected = true;
    auto& h = Make(false, true, false);
    h.SetConsentStatus(ConsentType::NonPersonalized);
    h.Initialize();
    AdRequest r = network->LastRequest();
    EXPECT_EQ(r.testDevices, (std::vector<std::string>{"dev-1", "dev-2"}));
    EXPECT_EQ(r.extras.at("npa"), "1");
    EXPECT_TRUE(r.childDirectedSet && r.childDirected);
    // A consent change applies from the next load on.
    ASSERT_TRUE(Pump([&] { return h.InterstitialAdState() == State::Loaded; }));
    // Both changes come while an ad is already loaded. Showing that ad brings about the next load,
    // after it closes, and only that request can carry them.
    h.SetConsentStatus(ConsentType::Personalized);
    settings.adMobConfig.isChildDirected = false;
    ASSERT_TRUE(h.ShowInterstitialAd());
    ASSERT_TRUE(Pump([&] { return network->LoadRequests() == 2; }));
    r = network->LastRequest();
    // Personalized consent leaves "npa" out instead of sending "0", and a false child flag leaves
    // the tag unset instead of sending false.
    EXPECT_EQ(r.extras.count("npa"), 0u);
    EXPECT_FALSE(r.childDirectedSet);
    Settle();
}

TEST_F(AdMobFixture, BannerHiddenBeforeItLoadsStaysHiddenAndShowsOnRequest) {
    auto& h = Make(true, false, false);
    h.Initialize(); // show on start is off: loads, stays hidden
    EXPECT_EQ(h.BannerAdState(), State::Loading);
    h.HideBannerAd();
    EXPECT_TRUE(log.Contains(
        LogLevel::Info, "[AdMob] DoHideBannerAd: Nothing will happen because BannerAdState is: Loading"));
    ASSERT_TRUE(Pump([&] { return h.BannerAdState() == State::Loaded; }));
    // Runs what is still pending, so a banner that put itself up late would be caught by the next
    // check.
    Settle();
    EXPECT_EQ(h.BannerAdState(), State::Loaded);
    // Showing and hiding a loaded banner switch the state between Loaded and Shown inside the
    // call, without waiting for a network report.
    h.ShowBannerAd();
    EXPECT_EQ(h.BannerAdState(), State::Shown);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[AdMob] Banner Ad shown"));
    h.HideBannerAd();
    EXPECT_EQ(h.BannerAdState(), State::Loaded);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[AdMob] Banner Ad hidden"));
    EXPECT_GT(h.GetBannerHeightInPixels(), 0.0f);
}

TEST_F(AdMobFixture, BannerShownBeforeItLoadsAppearsWhenLoaded) {
    settings.adMobConfig.androidConfig.showBannerOnStart = true;
    auto& h = Make(true, false, false);
    h.Initialize();
    // Refused with a log line while Loading, yet no second request is needed: with
    // showBannerOnStart set the banner goes up when its load ends.
    h.ShowBannerAd();
    EXPECT_TRUE(log.Contains(
        LogLevel::Info, "[AdMob] DoShowBannerAd: Nothing will happen because BannerAdState is: Loading"));
    ASSERT_TRUE(Pump([&] { return h.BannerAdState() == State::Shown; }));
}

TEST_F(AdMobFixture, AFailedBannerIsDroppedAndAShowRequestCreatesANewOne) {
    auto config = FastConfig();
    config.fillRate = 0;
    UseNetwork(config);
    auto& h = Make(true, false, false);
    int failed = 0;
    h.OnBannerAdFailedToLoad.Add([&] { ++failed; });
    h.Initialize();
    ASSERT_TRUE(Pump([&] { return failed == 1; }));
    // The failure empties the state and nothing retries on its own: the two requests counted below
    // are Initialize's and ShowBannerAd's.
    EXPECT_EQ(h.BannerAdState(), State::None);
    h.ShowBannerAd(); // state None: a new banner is created
    EXPECT_EQ(h.BannerAdState(), State::Loading);
    ASSERT_TRUE(Pump([&] { return failed == 2; }));
    EXPECT_EQ(network->LoadRequests(), 2);
}

TEST_F(AdMobFixture, RewardIsGrantedOnceWhenWatchedAndNeverWhenClosedEarly) {
    // Rates of 1 and 0 take chance out: the first viewer watches to the end, the second closes
    // early.
    for (double watch : {1.0, 0.0}) {
        SCOPED_TRACE(watch);
        auto config = FastConfig();
        config.watchToEndRate = watch;
        handler.reset();
        UseNetwork(config);
        auto& h = Make(false, false, true);
        int granted = 0, closed = 0;
        h.OnRewardAdGranted.Add([&](const std::string& id, double amount) {
            ++granted;
            EXPECT_EQ(id, "coins");
            EXPECT_EQ(amount, 10.0);
        });
        h.OnRewardAdClosed.Add([&] { ++closed; });
        h.Initialize();
        ASSERT_TRUE(Pump([&] { return h.RewardAdState() == State::Loaded; }));
        ASSERT_TRUE(h.ShowRewardAd());
        ASSERT_TRUE(Pump([&] { return closed == 1; }));
        // Grants are counted only after everything pending has run, so a second or late one would
        // show. The same wait lets the reload finish, hence Loaded below.
        EXPECT_TRUE(Settle());
        EXPECT_EQ(granted, watch > 0 ? 1 : 0);
        EXPECT_EQ(h.RewardAdState(), State::Loaded); // reloaded after closing
    }
}

TEST_F(AdMobFixture, RemovingAdsDropsTheSdkObjectsAndSilencesRequests) {
    auto& h = Make(true, true, true);
    h.Initialize();
    ASSERT_TRUE(
        Pump([&] { return h.RewardAdState() == State::Loaded && h.InterstitialAdState() == State::Loaded; }));
    // The network's rewarded object is still there after the handler is done with it, so the
    // handler has to unsubscribe: the listener count falls from 1 to 0.
    auto rewarded = network->RewardBasedVideo();
    EXPECT_EQ(rewarded->OnAdLoaded.Count(), 1u);
    h.AdsRemoved();
    EXPECT_EQ(rewarded->OnAdLoaded.Count(), 0u);
    // From here even the refusals must be silent, unlike the logged one for a show while loading.
    log.Clear();
    EXPECT_FALSE(h.ShowInterstitialAd());
    EXPECT_FALSE(h.ShowRewardAd());
    EXPECT_FALSE(h.LoadBannerAd());
    h.ShowBannerAd();
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AdMobFixture, ReportsArrivingAfterTheHandlerIsGoneDoNothing) {
    auto& h = Make(true, true, true);
    h.Initialize(); // three loads in flight on the network's thread
    // No frame has been stepped, so none of the three answers has been delivered yet; each one now
    // finds its handler destroyed and must not touch it.
    handler.reset();
    EXPECT_TRUE(Settle()); // the reports run on the main thread against a handler that is gone
}

TEST(VideoAdsHandler, NeverBecomesReadyAndRefusesEveryRequest) {
    MobileAdsSettings settings = AllAdMob();
    settings.videoAdsConfig.androidConfig.bannerPosition = BannerPosition::Top;
    VideoAdsNetworkHandler h(settings);
    h.SetInterstitialAdsEnabled(true);
    h.SetRewardAdsEnabled(true);
    LogCapture log;
    h.Initialize();
    EXPECT_FALSE(h.IsInitialized());
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Error)[0],
              "[VideoAds] VideoAds has not been set up in the ads settings, its ads will not be requested");
    EXPECT_FALSE(h.ShowInterstitialAd());
    EXPECT_FALSE(h.ShowRewardAd());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[VideoAds] Cannot show reward ad, network handler has not been initialized"));
    EXPECT_EQ(h.GetBannerPosition(), BannerPosition::Top);
}

// The height is 50 * dpi / 160, rounded to a whole pixel. 24 dpi gives 7.5 and goes up to 8, while
// 40 gives 12.5 and goes down to 12, and 8 gives 2.5 and goes down to 2; rounding half up would
// yield 13 and 3 for the last two.
TEST(VideoAdsHandler, BannerHeightIsFiftyDpAtTheScreensDpiRoundedHalfToEven) {
    struct Case {
        float dpi, height;
    } cases[] = {{160, 50}, {96, 30}, {480, 150}, {0, 0}, {16, 5}, {8, 2}, {24, 8}, {40, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(VideoAdsNetworkHandler::BannerHeightForDpi(c.dpi), c.height) << c.dpi;
}
