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

// Checks the handler base class in isolation: the subclass here records each operation that gets
// through, and the log shows what was refused and why. Cases builds a table in which a row holds a
// starting state, an operation and its expected result, log lines and recorded call; one test runs
// each row on a fresh handler. A second test sends notifications through a single handler, where
// each step starts from the state the last one left. The third covers the calls whose effect
// depends on initialization.
struct RecordingHandler : AdNetworkHandler {
    std::vector<std::string> calls;
    std::string LogTag() const override { return "Rec"; }
    void DoInitialize() override {
        calls.push_back("DoInitialize");
        // The base class reads this flag to decide whether a handler is initialized, and a second
        // Initialize is ignored once it is set.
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
    // Any value other than 0 would do, because 0 is what the base class answers before
    // initialization.
    float DoGetBannerHeightInPixels() override { return 42; }
    BannerPosition DoGetBannerPosition() const override { return BannerPosition::TopLeft; }

    // Writes the base class's fields directly, so a test can begin in any state without the
    // notifications that normally lead there. One flag selects all three kinds of ads together.
    // Recorded calls are kept, and leaving out the last argument also clears an earlier removal.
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

// Names the public request to make, so that a table row can hold it as data; RunOp turns it into
// the call.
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
    // What RunOp returns. Showing and hiding a banner have no result of their own, so their rows
    // hold false even when the operation runs.
    bool result;
    std::vector<std::string> lines; // every line logged, in order
    std::string call;               // the Do... operation that ran, or empty
};

// The ending shared by the refusals of all operations on a handler that is not initialized.
const std::string NotInit = "network handler has not been initialized";

// An operation's refusals for a missing set-up, alike for every operation: with ads removed it
// refuses without a line; not initialized and not selected each log the operation's line (when it
// has one) and then "Cannot <refusal>, ...". The states are ones that would otherwise let it run.
struct SetUpRefusals {
    Op op;
    // Chosen so that the operation would run if the set-up were complete: a show needs its own ad
    // Loaded, a load needs it at None. The refusal can then come only from the set-up.
    State inter, reward;
    std::string line;    // logged before any check, or empty
    std::string refusal; // "show interstitial ad", "pre-load reward ad", ...
    std::string kind;    // the kind of ads that must be selected: "interstitial", "reward", "banner"
};

// Appends three rows per operation, each with one thing wrong: ads removed, not initialized, ads
// not selected. For an interstitial show that is not initialized, the expected lines are "[Rec]
// Showing interstitial ad" and then "[Rec] Cannot show interstitial ad, network handler has not
// been initialized".
void Add(std::vector<CheckCase>& cases, const SetUpRefusals& r) {
    auto lines = [&](const std::string& why) {
        std::vector<std::string> out;
        // Operations that announce nothing, such as the loads, are expected to log the refusal
        // alone.
        if (!r.line.empty())
            out.push_back(r.line);
        out.push_back("[Rec] Cannot " + r.refusal + ", " + why);
        return out;
    };
    // Removal is tested on a handler that is otherwise ready, so the missing log lines can only be
    // due to the removal.
    cases.push_back({r.op, true, true, r.inter, r.reward, true, false, {}, ""});
    cases.push_back({r.op, false, true, r.inter, r.reward, false, false, lines(NotInit), ""});
    cases.push_back({r.op, true, false, r.inter, r.reward, false, false,
                     lines(r.kind + " ads have not been selected for this ad network"), ""});
}

// A request on a handler that is set up (initialized, its ads selected, ads not removed), decided by
// the states.
CheckCase ByState(Op op, State inter, State reward, bool result, std::vector<std::string> lines,
                  std::string call = "") {
    return {op, true, true, inter, reward, false, result, std::move(lines), std::move(call)};
}

std::vector<CheckCase> Cases() {
    const State N = State::None, Li = State::Loading, L = State::Loaded, Sg = State::Showing,
                S = State::Shown, W = State::Wait;
    // The show operations log these before any state check, so they open the expected lines of
    // each show row decided by state.
    const std::string si = "[Rec] Showing interstitial ad", sr = "[Rec] Showing reward ad";
    const std::string noInterstitial = "[Rec] Interstitial ad will not show because there is no loaded "
                                       "interstitial ad to show, ";
    const std::string noReward =
        "[Rec] Reward ad will not show because there is no loaded reward ad to show, ";
    std::vector<CheckCase> cases;
    // Interstitial show: removed, not initialized, not selected, reward on screen, then by state.
    Add(cases, {Op::ShowInterstitial, L, N, si, "show interstitial ad", "interstitial"});
    // The interstitial is Loaded in both rows, so only the reward ad on screen, whether about to
    // show or already shown, can cause the refusal.
    for (State reward : {Sg, S})
        cases.push_back(
            ByState(Op::ShowInterstitial, L, reward, false,
                    {si, "[Rec] Interstitial ad will not show because the reward ad is showing"}));
    // The request is refused, yet it starts a load so that a later one can succeed. The row
    // therefore expects false together with a recorded DoLoadInterstitialAd.
    cases.push_back(ByState(Op::ShowInterstitial, N, N, false, {si, noInterstitial + "loading one now"},
                            "DoLoadInterstitialAd"));
    cases.push_back(ByState(Op::ShowInterstitial, Li, N, false,
                            {si, noInterstitial + "the interstitial ad is currently being loaded"}));
    // A reward ad that is merely Loaded does not block the interstitial.
    cases.push_back(ByState(Op::ShowInterstitial, L, L, true, {si}, "DoShowInterstitialAd"));
    cases.push_back(
        ByState(Op::ShowInterstitial, Sg, N, false, {si, "[Rec] Interstitial ad is about to show"}));
    cases.push_back(
        ByState(Op::ShowInterstitial, S, N, false, {si, "[Rec] Interstitial ad is already showing"}));
    cases.push_back(ByState(Op::ShowInterstitial, W, N, false,
                            {si, "[Rec] Interstitial ad will not show because the AdState is set to Wait"}));
    // Reward show: the mirror image.
    Add(cases, {Op::ShowReward, N, L, sr, "show reward ad", "reward"});
    for (State inter : {Sg, S})
        cases.push_back(
            ByState(Op::ShowReward, inter, L, false,
                    {sr, "[Rec] Reward ad will not show because the interstitial ad is showing"}));
    // The loaded interstitial is no substitute for the missing reward ad: the request is refused
    // and a reward ad is loaded.
    cases.push_back(
        ByState(Op::ShowReward, L, N, false, {sr, noReward + "loading one now"}, "DoLoadRewardAd"));
    cases.push_back(
        ByState(Op::ShowReward, N, Li, false, {sr, noReward + "the reward ad is currently being loaded"}));
    // An interstitial that is still loading does not stand in the way, unlike one that is Showing
    // or Shown.
    cases.push_back(ByState(Op::ShowReward, Li, L, true, {sr}, "DoShowRewardAd"));
    cases.push_back(ByState(Op::ShowReward, N, Sg, false, {sr, "[Rec] Reward ad is about to show"}));
    cases.push_back(ByState(Op::ShowReward, N, S, false, {sr, "[Rec] Reward ad is already showing"}));
    cases.push_back(ByState(Op::ShowReward, N, W, false,
                            {sr, "[Rec] Reward ad will not show because the AdState is set to Wait"}));
    // Loads.
    Add(cases, {Op::LoadInterstitial, N, N, "", "pre-load interstitial ad", "interstitial"});
    // A load is accepted only from None. The refusal ends with the name of the current state, so
    // the row for Shown ends in "AdState: Shown".
    for (auto [state, name] : {std::pair{Li, "Loading"}, std::pair{S, "Shown"}})
        cases.push_back(
            ByState(Op::LoadInterstitial, state, N, false,
                    {"[Rec] Interstitial ad will not be pre-loaded because the AdState is not None, "
                     "AdState: " +
                     std::string(name)}));
    // A load looks only at its own kind of ad, so the Loaded reward ad makes no difference.
    cases.push_back(ByState(Op::LoadInterstitial, N, L, true, {}, "DoLoadInterstitialAd"));
    Add(cases, {Op::LoadReward, N, N, "", "pre-load reward ad", "reward"});
    cases.push_back(
        ByState(Op::LoadReward, N, W, false,
                {"[Rec] Reward ad will not be pre-loaded because the AdState is not None, AdState: "
                 "Wait"}));
    cases.push_back(ByState(Op::LoadReward, L, N, true, {}, "DoLoadRewardAd"));
    // Banner.
    Add(cases, {Op::LoadBanner, N, N, "", "show banner", "banner"});
    cases.push_back(ByState(Op::LoadBanner, N, N, true, {}, "DoLoadBannerAd"));
    Add(cases, {Op::ShowBanner, N, N, "[Rec] Showing banner ad", "show banner", "banner"});
    // Both interstitial and reward states are None throughout the banner rows, since the banner
    // requests are decided by the set-up alone here.
    cases.push_back(ByState(Op::ShowBanner, N, N, false, {"[Rec] Showing banner ad"}, "DoShowBannerAd"));
    Add(cases, {Op::HideBanner, N, N, "[Rec] Hiding banner ad", "show/hide banner", "banner"});
    cases.push_back(ByState(Op::HideBanner, N, N, false, {"[Rec] Hiding banner ad"}, "DoHideBannerAd"));
    return cases;
}

// Calls the public method behind an operation. The two banner calls without a result return false,
// to match the result column of the table.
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
    // Not reached for any listed operation; it gives the function a return value on the path after
    // the switch.
    return false;
}

} // namespace

TEST(AdNetworkHandlerChecks, EveryRequestIsCheckedInOrderWithItsLine) {
    // The number appears in the trace of a failure and counts from 0 in the order in which Cases
    // adds the rows.
    int row = 0;
    for (const auto& c : Cases()) {
        SCOPED_TRACE("row " + std::to_string(row++));
        // A new handler per row keeps the recorded calls and states of one row out of the next.
        RecordingHandler h;
        h.Set(c.initialized, c.enabled, c.inter, c.reward, c.removed);
        // Created after the handler is set up and before the operation, so it holds only what the
        // operation itself logs.
        LogCapture log;
        EXPECT_EQ(RunOp(h, c.op), c.result);
        std::vector<std::string> lines;
        for (const auto& l : log.Lines())
            lines.push_back(l.text);
        EXPECT_EQ(lines, c.lines);
        // Compares the whole list, so an extra operation fails the row just as a missing one does.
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
        // A plain function pointer is enough because the lambdas below capture nothing; the
        // handler comes in as the argument.
        void (*notify)(RecordingHandler&);
        std::string line;
        State inter, reward; // after the step
    };
    // The order is part of the test, as all steps share one handler. The first five take the
    // interstitial once through its cycle back to None, and the rest do the same for the reward
    // ad, ending with two failed loads. Granting a reward leaves the state at Shown; it is the
    // close that returns it to None.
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
        // Has to be fatal, because the next line reads the first entry and there may be none.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].text, s.line);
        EXPECT_EQ(h.InterstitialAdState(), s.inter);
        EXPECT_EQ(h.RewardAdState(), s.reward);
    }
    // One interstitial load plus two reward closes. The first of those closes left the state at
    // Loaded, so the event fires even when the state does not move.
    EXPECT_EQ(events, 3);

    // After removal only the closed and granted notifications still log, move states and fire.
    h.Set(true, true, State::Shown, State::Shown);
    // Goes through the real removal call rather than the flag in Set, so that DoAdsRemoved is
    // recorded as well. It is the only recorded call, since notifications do not run operations.
    h.AdsRemoved();
    EXPECT_EQ(h.calls, std::vector<std::string>{"DoAdsRemoved"});
    LogCapture log;
    double granted = 0;
    h.OnRewardAdGranted.Add([&](const std::string&, double amount) { granted += amount; });
    // Would move the interstitial to Loaded, log a line and raise the event count if removal did
    // not silence it.
    h.NotifyInterstitialAdLoaded();
    h.NotifyRewardAdLoaded();
    h.NotifyBannerAdFailedToLoad("x");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(h.InterstitialAdState(), State::Shown);
    h.NotifyRewardAdGranted("coins", 1);
    h.NotifyRewardAdClosed();
    h.NotifyInterstitialAdClosed();
    EXPECT_EQ(granted, 1);
    // Only the reward close adds to the earlier 3. The interstitial close fires too, but this test
    // listens to that kind's loaded event and not to its close.
    EXPECT_EQ(events, 4);
    EXPECT_EQ(h.InterstitialAdState(), State::None);
    EXPECT_EQ(h.RewardAdState(), State::None);
    // One line each for the grant and the two closes.
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST(AdNetworkHandlerChecks, RemovalConsentAndBannerHeightFollowInitialization) {
    RecordingHandler h;
    // Ignored before initialization: the removed flag stays off and the subclass is not told.
    h.AdsRemoved(); // never initialized: nothing changes
    EXPECT_FALSE(h.IsAdsRemoved());
    EXPECT_TRUE(h.calls.empty());
    EXPECT_EQ(h.GetBannerHeightInPixels(), 0.0f);
    // Unlike the height, the position is passed on from the subclass before initialization as
    // well.
    EXPECT_EQ(h.GetBannerPosition(), BannerPosition::TopLeft);
    h.SetConsentStatus(ConsentType::Personalized); // stored, but no update before initialization
    EXPECT_EQ(h.GetConsentStatus(), ConsentType::Personalized);
    EXPECT_TRUE(h.calls.empty());

    h.Initialize();
    h.Initialize(); // once
    EXPECT_EQ(h.calls, std::vector<std::string>{"DoInitialize"});
    EXPECT_EQ(h.GetBannerHeightInPixels(), 42.0f);
    // The same status was stored before Initialize, so this call changes nothing and sends no
    // update.
    h.SetConsentStatus(ConsentType::Personalized); // unchanged: no update
    h.SetConsentStatus(ConsentType::NonPersonalized);
    // A single update for two calls after initialization: only the change to NonPersonalized
    // reaches the subclass.
    EXPECT_EQ(h.calls, (std::vector<std::string>{"DoInitialize", "ConsentStatusUpdated"}));
    // The same call that had no effect at the top of the test now sets the flag and reaches the
    // subclass.
    h.AdsRemoved();
    EXPECT_TRUE(h.IsAdsRemoved());
    EXPECT_EQ(h.calls.back(), "DoAdsRemoved");
}
