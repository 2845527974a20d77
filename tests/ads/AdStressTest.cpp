// A thousand load, show and close cycles of every ad kind against the simulated network with
// random latency, fill and failure codes, the network's thread answering while the main thread
// steps frames. After every cycle the handler's states must be ones its machines allow, every
// transition seen must be an edge of those machines, and every watched reward must be granted
// exactly once. Built a second time under ThreadSanitizer (`make tsan`).
#include "AdsTestSupport.h"
#include "ads/AdMobNetworkHandler.h"

#include <atomic>
#include <set>
#include <utility>

using namespace Cobaltine;
using namespace AdsTest;

namespace {

// Follows one kind's state through the handler's events and fails on an edge the machine lacks.
struct MachineWatch {
    const char* kind;
    State last = State::None;
    std::set<std::pair<State, State>> allowed;
    int transitions = 0;

    void See(State now) {
        if (now == last)
            return;
        EXPECT_TRUE(allowed.count({last, now}))
            << kind << ": " << AdNetworkHandler::NameOf(last) << " -> " << AdNetworkHandler::NameOf(now);
        last = now;
        ++transitions;
    }
};

const std::set<std::pair<State, State>> FullScreenEdges = {
    {State::None, State::Loading},   {State::Loading, State::Loaded}, {State::Loading, State::None},
    {State::Loaded, State::Showing}, {State::Showing, State::Shown},  {State::Shown, State::None},
};
const std::set<std::pair<State, State>> BannerEdges = {
    {State::None, State::Loading}, {State::Loading, State::Loaded}, {State::Loading, State::None},
    {State::Loaded, State::Shown}, {State::Shown, State::Loaded},   {State::Loaded, State::None},
    {State::Shown, State::None},
};

struct StressFixture : SceneFixture {};

} // namespace

TEST_F(StressFixture, AThousandCyclesOfEveryKindKeepTheMachinesAndGrantEachWatchedRewardOnce) {
    SimulatedAdConfig config = FastConfig(20261224);
    config.minLatencySeconds = 0.0001;
    config.maxLatencySeconds = 0.001;
    config.openLatencySeconds = 0.0001;
    config.minViewSeconds = 0.0001;
    config.maxViewSeconds = 0.001;
    config.fillRate = 0.75;
    config.failureCodes = {0, 1, 2, 3, -1};
    config.watchToEndRate = 0.6;
    UseNetwork(config);

    MobileAdsSettings settings = AllAdMob();
    AdMobNetworkHandler h(network.get(), settings);
    h.SetBannerAdsEnabled(true);
    h.SetInterstitialAdsEnabled(true);
    h.SetRewardAdsEnabled(true);

    MachineWatch inter{"interstitial", State::None, FullScreenEdges};
    MachineWatch reward{"reward", State::None, FullScreenEdges};
    MachineWatch banner{"banner", State::None, BannerEdges};
    auto watchAll = [&] {
        inter.See(h.InterstitialAdState());
        reward.See(h.RewardAdState());
        banner.See(h.BannerAdState());
    };
    for (AdEvent* e :
         {&h.OnInterstitialAdLoading, &h.OnInterstitialAdLoaded, &h.OnInterstitialAdFailedToLoad,
          &h.OnInterstitialAdShowing, &h.OnInterstitialAdShown, &h.OnInterstitialAdClosed,
          &h.OnRewardAdLoading, &h.OnRewardAdLoaded, &h.OnRewardAdFailedToLoad, &h.OnRewardAdShowing,
          &h.OnRewardAdShown, &h.OnRewardAdClosed, &h.OnBannerAdLoading, &h.OnBannerAdLoaded,
          &h.OnBannerAdFailedToLoad, &h.OnBannerAdShown, &h.OnBannerAdHidden})
        e->Add(watchAll);

    int interClosed = 0, rewardClosed = 0, granted = 0, grantsThisShow = 0;
    h.OnInterstitialAdClosed.Add([&] { ++interClosed; });
    h.OnRewardAdClosed.Add([&] {
        ++rewardClosed;
        EXPECT_LE(grantsThisShow, 1);
        grantsThisShow = 0;
    });
    h.OnRewardAdGranted.Add([&](const std::string&, double) {
        ++granted;
        ++grantsThisShow;
        EXPECT_EQ(h.RewardAdState(), State::Shown); // granted while on screen, before it closes
    });
    // What the network itself reported, counted on its own thread.
    std::atomic<int> sdkRewards{0};
    network->RewardBasedVideo()->OnAdRewarded.Add([&](const std::string&, double) { ++sdkRewards; });

    h.Initialize();
    int shownInter = 0, shownReward = 0, bannersShown = 0;
    auto settled = [](State s) { return s == State::None || s == State::Loaded; };
    for (int cycle = 0; cycle < 1000; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        // Interstitial: bring to rest, load when empty, show when loaded; the reward must be refused
        // while it is on screen.
        ASSERT_TRUE(Pump([&] { return settled(h.InterstitialAdState()) && settled(h.RewardAdState()); }));
        if (h.InterstitialAdState() == State::None) {
            EXPECT_TRUE(h.LoadInterstitialAd());
            EXPECT_EQ(h.InterstitialAdState(), State::Loading);
            ASSERT_TRUE(Pump([&] { return settled(h.InterstitialAdState()); }));
        }
        if (h.InterstitialAdState() == State::Loaded) {
            const int before = interClosed;
            ASSERT_TRUE(h.ShowInterstitialAd());
            EXPECT_EQ(h.InterstitialAdState(), State::Showing);
            EXPECT_FALSE(h.ShowRewardAd());
            ASSERT_TRUE(Pump([&] { return interClosed == before + 1; }));
            ++shownInter;
        }
        // Reward: the same, with the interstitial refused while it shows.
        ASSERT_TRUE(Pump([&] { return settled(h.InterstitialAdState()) && settled(h.RewardAdState()); }));
        if (h.RewardAdState() == State::None) {
            EXPECT_TRUE(h.LoadRewardAd());
            ASSERT_TRUE(Pump([&] { return settled(h.RewardAdState()); }));
        }
        if (h.RewardAdState() == State::Loaded) {
            const int before = rewardClosed;
            ASSERT_TRUE(h.ShowRewardAd());
            EXPECT_EQ(h.RewardAdState(), State::Showing);
            if (h.InterstitialAdState() == State::Loaded) {
                EXPECT_FALSE(h.ShowInterstitialAd());
            }
            ASSERT_TRUE(Pump([&] { return rewardClosed == before + 1; }));
            ++shownReward;
        }
        // Banner: show, wait for it to appear or fail, hide.
        h.ShowBannerAd();
        ASSERT_TRUE(
            Pump([&] { return h.BannerAdState() == State::Shown || h.BannerAdState() == State::None; }));
        if (h.BannerAdState() == State::Shown) {
            ++bannersShown;
            h.HideBannerAd();
            EXPECT_EQ(h.BannerAdState(), State::Loaded);
        }
        watchAll();
        // Between cycles nothing is on screen.
        EXPECT_NE(h.InterstitialAdState(), State::Showing);
        EXPECT_NE(h.InterstitialAdState(), State::Shown);
        EXPECT_NE(h.RewardAdState(), State::Showing);
        EXPECT_NE(h.RewardAdState(), State::Shown);
        if (HasFailure())
            break;
    }
    ASSERT_TRUE(Settle());
    EXPECT_EQ(granted, sdkRewards.load());
    // With these odds every branch ran many times (fills, failures, watched and skipped rewards).
    EXPECT_GT(shownInter, 500);
    EXPECT_GT(shownReward, 500);
    EXPECT_GT(bannersShown, 500);
    EXPECT_GT(granted, 200);
    EXPECT_LT(granted, shownReward);
    EXPECT_GT(log.Count(LogLevel::Error), 100u); // failed loads
}

// In scene time (headless runs) the network's answers come on frames fixed by the seed: two runs
// of the same requests see every report on the same frame, whatever the threads do.
TEST_F(StressFixture, InSceneTimeTheSameSeedGivesTheSameReportsOnTheSameFrames) {
    auto run = [&](uint32_t seed) {
        SimulatedAdConfig config;
        config.seed = seed;
        config.sceneTime = true;
        config.fillRate = 0.7;
        config.failureCodes = {2, 3};
        config.watchToEndRate = 0.5;
        UseNetwork(config);
        MobileAdsSettings settings = AllAdMob();
        AdMobNetworkHandler h(network.get(), settings);
        h.SetInterstitialAdsEnabled(true);
        h.SetRewardAdsEnabled(true);
        std::vector<std::string> journal;
        // Each run counts its own frames and time from its start (the fixture's scene goes on).
        const long long startFrame = scene.FrameCount();
        const double startTime = scene.Time();
        auto note = [&](const char* what) {
            return [&journal, &h, this, what, startFrame] {
                journal.push_back(std::to_string(scene.FrameCount() - startFrame) + " " + what + " " +
                                  AdNetworkHandler::NameOf(h.InterstitialAdState()) + "/" +
                                  AdNetworkHandler::NameOf(h.RewardAdState()));
            };
        };
        h.OnInterstitialAdLoaded.Add(note("inter loaded"));
        h.OnInterstitialAdFailedToLoad.Add(note("inter failed"));
        h.OnInterstitialAdClosed.Add(note("inter closed"));
        h.OnRewardAdLoaded.Add(note("reward loaded"));
        h.OnRewardAdFailedToLoad.Add(note("reward failed"));
        h.OnRewardAdClosed.Add(note("reward closed"));
        h.OnRewardAdGranted.Add([&](const std::string&, double) { journal.push_back("granted"); });
        h.Initialize();
        for (int frame = 0; frame < 1200; ++frame) {
            network->AdvanceTo(scene.Time() - startTime);
            scene.Step(clock);
            if (h.InterstitialAdState() == State::Loaded)
                h.ShowInterstitialAd();
            else if (h.RewardAdState() == State::Loaded)
                h.ShowRewardAd();
            if (h.InterstitialAdState() == State::None)
                h.LoadInterstitialAd();
            if (h.RewardAdState() == State::None)
                h.LoadRewardAd();
        }
        return journal;
    };
    const auto first = run(5), second = run(5), other = run(6);
    EXPECT_GT(first.size(), 40u);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}
