// The checks of the handler base, one table per operation family, against a handler whose Do...
// operations only record that they ran.
#include "ads/AdNetworkHandler.h"
#include "common/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Cobaltine;
using State = AdNetworkHandler::AdState;

namespace {

struct RecordingHandler : AdNetworkHandler {
    std::vector<std::string> calls;
    std::string LogTag() const override { return "Rec"; }
    void DoInitialize() override {
        calls.push_back("DoInitialize");
        isInitialized = true;
    }
    void DoLoadBannerAd() override { calls.push_back("DoLoadBannerAd"); }
    void DoShowBannerAd() override { calls.push_back("DoShowBannerAd"); }
    void DoHideBannerAd() override { calls.push_back("DoHideBannerAd"); }
    void DoLoadInterstitialAd() override { calls.push_back("DoLoadInterstitialAd"); }
    void DoShowInterstitialAd() override { calls.push_back("DoShowInterstitialAd"); }
    void DoLoadRewardAd() override { calls.push_back("DoLoadRewardAd"); }
    void DoShowRewardAd() override { calls.push_back("DoShowRewardAd"); }
    void DoAdsRemoved() override { calls.push_back("DoAdsRemoved"); }
    void ConsentStatusUpdated() override { calls.push_back("ConsentStatusUpdated"); }
    float DoGetBannerHeightInPixels() override { return 42; }
    BannerPosition DoGetBannerPosition() const override { return BannerPosition::TopLeft; }

    void Set(bool initialized, bool enabled, State inter, State reward, bool removed = false) {
        isInitialized = initialized;
        bannerAdsEnabled = interstitialAdsEnabled = rewardAdsEnabled = enabled;
        interstitialAdState = inter;
        rewardAdState = reward;
        adsRemoved = removed;
    }
    using AdNetworkHandler::NotifyBannerAdFailedToLoad;
    using AdNetworkHandler::NotifyInterstitialAdClosed;
    using AdNetworkHandler::NotifyInterstitialAdFailedToLoad;
    using AdNetworkHandler::NotifyInterstitialAdLoaded;
    using AdNetworkHandler::NotifyInterstitialAdLoading;
    using AdNetworkHandler::NotifyInterstitialAdShowing;
    using AdNetworkHandler::NotifyInterstitialAdShown;
    using AdNetworkHandler::NotifyRewardAdClosed;
    using AdNetworkHandler::NotifyRewardAdFailedToLoad;
    using AdNetworkHandler::NotifyRewardAdGranted;
    using AdNetworkHandler::NotifyRewardAdLoaded;
    using AdNetworkHandler::NotifyRewardAdShown;
};

enum class Op {
    ShowInterstitial,
    ShowReward,
    LoadInterstitial,
    LoadReward,
    LoadBanner,
    ShowBanner,
    HideBanner
};

struct CheckCase {
    Op op;
    bool initialized, enabled;
    State inter, reward;
    bool removed;
    bool result;
    std::vector<std::string> lines; // every line logged, in order
    std::string call;               // the Do... operation that ran, or empty
};

const std::string NotInit = "network handler has not been initialized";

std::vector<CheckCase> Cases() {
    const State N = State::None, Li = State::Loading, L = State::Loaded, Sg = State::Showing,
                S = State::Shown, W = State::Wait;
    const std::string si = "[Rec] Showing interstitial ad", sr = "[Rec] Showing reward ad";
    return {
        // Interstitial show: removed, not initialized, not selected, reward on screen, then by state.
        {Op::ShowInterstitial, true, true, L, N, true, false, {}, ""},
        {Op::ShowInterstitial,
         false,
         true,
         L,
         N,
         false,
         false,
         {si, "[Rec] Cannot show interstitial ad, " + NotInit},
         ""},
        {Op::ShowInterstitial,
         true,
         false,
         L,
         N,
         false,
         false,
         {si,
          "[Rec] Cannot show interstitial ad, interstitial ads have not been selected for this ad network"},
         ""},
        {Op::ShowInterstitial,
         true,
         true,
         L,
         Sg,
         false,
         false,
         {si, "[Rec] Interstitial ad will not show because the reward ad is showing"},
         ""},
        {Op::ShowInterstitial,
         true,
         true,
         L,
         S,
         false,
         false,
         {si, "[Rec] Interstitial ad will not show because the reward ad is showing"},
         ""},
        {Op::ShowInterstitial,
         true,
         true,
         N,
         N,
         false,
         false,
         {si, "[Rec] Interstitial ad will not show because there is no loaded interstitial ad to show, "
              "loading one now"},
         "DoLoadInterstitialAd"},
        {Op::ShowInterstitial,
         true,
         true,
         Li,
         N,
         false,
         false,
         {si, "[Rec] Interstitial ad will not show because there is no loaded interstitial ad to show, the "
              "interstitial ad is currently being loaded"},
         ""},
        {Op::ShowInterstitial, true, true, L, L, false, true, {si}, "DoShowInterstitialAd"},
        {Op::ShowInterstitial,
         true,
         true,
         Sg,
         N,
         false,
         false,
         {si, "[Rec] Interstitial ad is about to show"},
         ""},
        {Op::ShowInterstitial,
         true,
         true,
         S,
         N,
         false,
         false,
         {si, "[Rec] Interstitial ad is already showing"},
         ""},
        {Op::ShowInterstitial,
         true,
         true,
         W,
         N,
         false,
         false,
         {si, "[Rec] Interstitial ad will not show because the AdState is set to Wait"},
         ""},
        // Reward show: the mirror image.
        {Op::ShowReward, true, true, N, L, true, false, {}, ""},
        {Op::ShowReward,
         false,
         true,
         N,
         L,
         false,
         false,
         {sr, "[Rec] Cannot show reward ad, " + NotInit},
         ""},
        {Op::ShowReward,
         true,
         false,
         N,
         L,
         false,
         false,
         {sr, "[Rec] Cannot show reward ad, reward ads have not been selected for this ad network"},
         ""},
        {Op::ShowReward,
         true,
         true,
         Sg,
         L,
         false,
         false,
         {sr, "[Rec] Reward ad will not show because the interstitial ad is showing"},
         ""},
        {Op::ShowReward,
         true,
         true,
         S,
         L,
         false,
         false,
         {sr, "[Rec] Reward ad will not show because the interstitial ad is showing"},
         ""},
        {Op::ShowReward,
         true,
         true,
         L,
         N,
         false,
         false,
         {sr, "[Rec] Reward ad will not show because there is no loaded reward ad to show, loading one now"},
         "DoLoadRewardAd"},
        {Op::ShowReward,
         true,
         true,
         N,
         Li,
         false,
         false,
         {sr, "[Rec] Reward ad will not show because there is no loaded reward ad to show, the reward ad is "
              "currently being loaded"},
         ""},
        {Op::ShowReward, true, true, Li, L, false, true, {sr}, "DoShowRewardAd"},
        {Op::ShowReward, true, true, N, Sg, false, false, {sr, "[Rec] Reward ad is about to show"}, ""},
        {Op::ShowReward, true, true, N, S, false, false, {sr, "[Rec] Reward ad is already showing"}, ""},
        {Op::ShowReward,
         true,
         true,
         N,
         W,
         false,
         false,
         {sr, "[Rec] Reward ad will not show because the AdState is set to Wait"},
         ""},
        // Loads.
        {Op::LoadInterstitial, true, true, N, N, true, false, {}, ""},
        {Op::LoadInterstitial,
         false,
         true,
         N,
         N,
         false,
         false,
         {"[Rec] Cannot pre-load interstitial ad, " + NotInit},
         ""},
        {Op::LoadInterstitial,
         true,
         false,
         N,
         N,
         false,
         false,
         {"[Rec] Cannot pre-load interstitial ad, interstitial ads have not been selected for this ad "
          "network"},
         ""},
        {Op::LoadInterstitial,
         true,
         true,
         Li,
         N,
         false,
         false,
         {"[Rec] Interstitial ad will not be pre-loaded because the AdState is not None, AdState: Loading"},
         ""},
        {Op::LoadInterstitial,
         true,
         true,
         S,
         N,
         false,
         false,
         {"[Rec] Interstitial ad will not be pre-loaded because the AdState is not None, AdState: Shown"},
         ""},
        {Op::LoadInterstitial, true, true, N, L, false, true, {}, "DoLoadInterstitialAd"},
        {Op::LoadReward,
         false,
         true,
         N,
         N,
         false,
         false,
         {"[Rec] Cannot pre-load reward ad, " + NotInit},
         ""},
        {Op::LoadReward,
         true,
         false,
         N,
         N,
         false,
         false,
         {"[Rec] Cannot pre-load reward ad, reward ads have not been selected for this ad network"},
         ""},
        {Op::LoadReward,
         true,
         true,
         N,
         W,
         false,
         false,
         {"[Rec] Reward ad will not be pre-loaded because the AdState is not None, AdState: Wait"},
         ""},
        {Op::LoadReward, true, true, L, N, false, true, {}, "DoLoadRewardAd"},
        // Banner.
        {Op::LoadBanner, true, true, N, N, true, false, {}, ""},
        {Op::LoadBanner, false, true, N, N, false, false, {"[Rec] Cannot show banner, " + NotInit}, ""},
        {Op::LoadBanner,
         true,
         false,
         N,
         N,
         false,
         false,
         {"[Rec] Cannot show banner, banner ads have not been selected for this ad network"},
         ""},
        {Op::LoadBanner, true, true, N, N, false, true, {}, "DoLoadBannerAd"},
        {Op::ShowBanner, true, true, N, N, true, false, {}, ""},
        {Op::ShowBanner,
         false,
         true,
         N,
         N,
         false,
         false,
         {"[Rec] Showing banner ad", "[Rec] Cannot show banner, " + NotInit},
         ""},
        {Op::ShowBanner,
         true,
         false,
         N,
         N,
         false,
         false,
         {"[Rec] Showing banner ad",
          "[Rec] Cannot show banner, banner ads have not been selected for this ad network"},
         ""},
        {Op::ShowBanner, true, true, N, N, false, false, {"[Rec] Showing banner ad"}, "DoShowBannerAd"},
        {Op::HideBanner, true, true, N, N, true, false, {}, ""},
        {Op::HideBanner,
         false,
         true,
         N,
         N,
         false,
         false,
         {"[Rec] Hiding banner ad", "[Rec] Cannot show/hide banner, " + NotInit},
         ""},
        {Op::HideBanner,
         true,
         false,
         N,
         N,
         false,
         false,
         {"[Rec] Hiding banner ad",
          "[Rec] Cannot show/hide banner, banner ads have not been selected for this ad network"},
         ""},
        {Op::HideBanner, true, true, N, N, false, false, {"[Rec] Hiding banner ad"}, "DoHideBannerAd"},
    };
}

bool RunOp(RecordingHandler& h, Op op) {
    switch (op) {
    case Op::ShowInterstitial:
        return h.ShowInterstitialAd();
    case Op::ShowReward:
        return h.ShowRewardAd();
    case Op::LoadInterstitial:
        return h.LoadInterstitialAd();
    case Op::LoadReward:
        return h.LoadRewardAd();
    case Op::LoadBanner:
        return h.LoadBannerAd();
    case Op::ShowBanner:
        h.ShowBannerAd();
        return false;
    case Op::HideBanner:
        h.HideBannerAd();
        return false;
    }
    return false;
}

} // namespace

TEST(AdNetworkHandlerChecks, EveryRequestIsCheckedInOrderWithItsLine) {
    int row = 0;
    for (const auto& c : Cases()) {
        SCOPED_TRACE("row " + std::to_string(row++));
        RecordingHandler h;
        h.Set(c.initialized, c.enabled, c.inter, c.reward, c.removed);
        LogCapture log;
        EXPECT_EQ(RunOp(h, c.op), c.result);
        std::vector<std::string> lines;
        for (const auto& l : log.Lines())
            lines.push_back(l.text);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(h.calls, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call});
        // A refusal never moves a state: only the subclass's notifications do.
        EXPECT_EQ(h.InterstitialAdState(), c.inter);
        EXPECT_EQ(h.RewardAdState(), c.reward);
        // Refusals for a missing set-up are errors; state refusals are information.
        for (const auto& l : log.Lines())
            EXPECT_EQ(l.level == LogLevel::Error, l.text.find("Cannot ") != std::string::npos) << l.text;
    }
}

TEST(AdNetworkHandlerChecks, NotificationsMoveStatesAndRemovalSilencesAllButCloseAndGrant) {
    struct Step {
        void (*notify)(RecordingHandler&);
        std::string line;
        State inter, reward; // after the step
    };
    const Step steps[] = {
        {[](RecordingHandler& h) { h.NotifyInterstitialAdLoading(); }, "[Rec] Interstitial Ad loading",
         State::Loading, State::None},
        {[](RecordingHandler& h) { h.NotifyInterstitialAdLoaded(); }, "[Rec] Interstitial Ad loaded",
         State::Loaded, State::None},
        {[](RecordingHandler& h) { h.NotifyInterstitialAdShowing(); }, "[Rec] Interstitial Ad showing",
         State::Showing, State::None},
        {[](RecordingHandler& h) { h.NotifyInterstitialAdShown(); }, "[Rec] Interstitial Ad shown",
         State::Shown, State::None},
        {[](RecordingHandler& h) { h.NotifyInterstitialAdClosed(); }, "[Rec] Interstitial Ad closed",
         State::None, State::None},
        {[](RecordingHandler& h) { h.NotifyRewardAdLoaded(); }, "[Rec] Reward Ad loaded", State::None,
         State::Loaded},
        // Closed resets only Showing or Shown.
        {[](RecordingHandler& h) { h.NotifyRewardAdClosed(); }, "[Rec] Reward Ad closed", State::None,
         State::Loaded},
        {[](RecordingHandler& h) { h.NotifyRewardAdShown(); }, "[Rec] Reward Ad shown", State::None,
         State::Shown},
        {[](RecordingHandler& h) { h.NotifyRewardAdGranted("coins", 2.5); },
         "[Rec] Reward Ad reward granted, rewardId: coins, rewardAmount: 2.5", State::None, State::Shown},
        {[](RecordingHandler& h) { h.NotifyRewardAdClosed(); }, "[Rec] Reward Ad closed", State::None,
         State::None},
        {[](RecordingHandler& h) { h.NotifyRewardAdFailedToLoad("No fill"); },
         "[Rec] Reward Ad failed to load, error: No fill", State::None, State::None},
        {[](RecordingHandler& h) { h.NotifyInterstitialAdFailedToLoad(""); },
         "[Rec] Interstitial Ad failed to load", State::None, State::None},
    };
    RecordingHandler h;
    h.Set(true, true, State::None, State::None);
    int events = 0;
    h.OnInterstitialAdLoaded.Add([&] { ++events; });
    h.OnRewardAdClosed.Add([&] { ++events; });
    for (const auto& s : steps) {
        SCOPED_TRACE(s.line);
        LogCapture log;
        s.notify(h);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].text, s.line);
        EXPECT_EQ(h.InterstitialAdState(), s.inter);
        EXPECT_EQ(h.RewardAdState(), s.reward);
    }
    EXPECT_EQ(events, 3);

    // After removal only the closed and granted notifications still log, move states and fire.
    h.Set(true, true, State::Shown, State::Shown);
    h.AdsRemoved();
    EXPECT_EQ(h.calls, std::vector<std::string>{"DoAdsRemoved"});
    LogCapture log;
    double granted = 0;
    h.OnRewardAdGranted.Add([&](const std::string&, double amount) { granted += amount; });
    h.NotifyInterstitialAdLoaded();
    h.NotifyRewardAdLoaded();
    h.NotifyBannerAdFailedToLoad("x");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(h.InterstitialAdState(), State::Shown);
    h.NotifyRewardAdGranted("coins", 1);
    h.NotifyRewardAdClosed();
    h.NotifyInterstitialAdClosed();
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(events, 4);
    EXPECT_EQ(h.InterstitialAdState(), State::None);
    EXPECT_EQ(h.RewardAdState(), State::None);
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST(AdNetworkHandlerChecks, RemovalConsentAndBannerHeightFollowInitialization) {
    RecordingHandler h;
    h.AdsRemoved(); // never initialized: nothing changes
    EXPECT_FALSE(h.IsAdsRemoved());
    EXPECT_TRUE(h.calls.empty());
    EXPECT_EQ(h.GetBannerHeightInPixels(), 0.0f);
    EXPECT_EQ(h.GetBannerPosition(), BannerPosition::TopLeft);
    h.SetConsentStatus(ConsentType::Personalized); // stored, but no update before initialization
    EXPECT_EQ(h.GetConsentStatus(), ConsentType::Personalized);
    EXPECT_TRUE(h.calls.empty());

    h.Initialize();
    h.Initialize(); // once
    EXPECT_EQ(h.calls, std::vector<std::string>{"DoInitialize"});
    EXPECT_EQ(h.GetBannerHeightInPixels(), 42.0f);
    h.SetConsentStatus(ConsentType::Personalized); // unchanged: no update
    h.SetConsentStatus(ConsentType::NonPersonalized);
    EXPECT_EQ(h.calls, (std::vector<std::string>{"DoInitialize", "ConsentStatusUpdated"}));
    h.AdsRemoved();
    EXPECT_TRUE(h.IsAdsRemoved());
    EXPECT_EQ(h.calls.back(), "DoAdsRemoved");
}
