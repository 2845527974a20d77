/*
 * Stands between the callers of an ad network and the subclass that does the work. A request runs
 * through fixed checks (ads removed, initialized, kind enabled, then the ad's state for
 * interstitials and rewards) and reaches the subclass's Do... operation once it clears them.
 * Requests leave the states alone: the Notify... operations move the interstitial and reward
 * states as the subclass reports. They do so before raising the event, so a listener sees the new
 * state and may start the next request from its callback.
 */
#include "ads/AdNetworkHandler.h"

#include "common/Format.h"
#include "common/components/Logger.h"

namespace Cobaltine {

// The switch has no default, so a value outside the enumerators falls through to the last return
// and reads as "None".
const char* AdNetworkHandler::NameOf(AdState state) {
    switch (state) {
    case AdState::None:
        return "None";
    case AdState::Loading:
        return "Loading";
    case AdState::Loaded:
        return "Loaded";
    case AdState::Showing:
        return "Showing";
    case AdState::Shown:
        return "Shown";
    case AdState::Wait:
        return "Wait";
    }
    return "None";
}

// LogTag is pure virtual here, so neither log helper may be called from this class's constructor
// or destructor.
void AdNetworkHandler::Log(const std::string& message) const {
    Logger::Log(LogTag(), message);
}

void AdNetworkHandler::LogError(const std::string& message) const {
    Logger::LogError(LogTag(), message);
}

// Nothing in the base sets isInitialized. The subclass sets it when its SDK is ready, and requests
// are refused until then.
void AdNetworkHandler::Initialize() {
    if (!adsRemoved && !isInitialized)
        DoInitialize();
}

// True means the request went to the subclass, not that a banner was loaded. Unlike the other two
// kinds there is no state check here, so DoLoadBannerAd must cope with a repeated call.
bool AdNetworkHandler::LoadBannerAd() {
    if (adsRemoved)
        return false;
    if (!isInitialized) {
        LogError("Cannot show banner, network handler has not been initialized");
        return false;
    }
    if (!bannerAdsEnabled) {
        LogError("Cannot show banner, banner ads have not been selected for this ad network");
        return false;
    }
    DoLoadBannerAd();
    return true;
}

void AdNetworkHandler::ShowBannerAd() {
    // Removal is a normal condition for a paying player, so it is refused without a log line,
    // unlike the errors below.
    if (adsRemoved)
        return;
    Log("Showing banner ad");
    if (!isInitialized)
        LogError("Cannot show banner, network handler has not been initialized");
    else if (!bannerAdsEnabled)
        LogError("Cannot show banner, banner ads have not been selected for this ad network");
    else
        DoShowBannerAd();
}

void AdNetworkHandler::HideBannerAd() {
    if (adsRemoved)
        return;
    Log("Hiding banner ad");
    if (!isInitialized)
        LogError("Cannot show/hide banner, network handler has not been initialized");
    else if (!bannerAdsEnabled)
        LogError("Cannot show/hide banner, banner ads have not been selected for this ad network");
    else
        DoHideBannerAd();
}

bool AdNetworkHandler::LoadInterstitialAd() {
    if (adsRemoved)
        return false;
    if (!isInitialized) {
        LogError("Cannot pre-load interstitial ad, network handler has not been initialized");
        return false;
    }
    if (!interstitialAdsEnabled) {
        LogError(
            "Cannot pre-load interstitial ad, interstitial ads have not been selected for this ad network");
        return false;
    }
    // Only None may start a load. A second call while an ad is Loading or Loaded returns false and
    // keeps the ad already under way. The guard relies on the subclass reporting
    // NotifyInterstitialAdLoading.
    if (interstitialAdState != AdState::None) {
        Log(std::string("Interstitial ad will not be pre-loaded because the AdState is not None, AdState: ") +
            NameOf(interstitialAdState));
        return false;
    }
    DoLoadInterstitialAd();
    return true;
}

bool AdNetworkHandler::LoadRewardAd() {
    if (adsRemoved)
        return false;
    if (!isInitialized) {
        LogError("Cannot pre-load reward ad, network handler has not been initialized");
        return false;
    }
    if (!rewardAdsEnabled) {
        LogError("Cannot pre-load reward ad, reward ads have not been selected for this ad network");
        return false;
    }
    // Same rule as for interstitials: with a reward ad already Loaded, this logs "AdState: Loaded"
    // and returns false.
    if (rewardAdState != AdState::None) {
        Log(std::string("Reward ad will not be pre-loaded because the AdState is not None, AdState: ") +
            NameOf(rewardAdState));
        return false;
    }
    DoLoadRewardAd();
    return true;
}

// True means a loaded ad was handed to the subclass to show. On false nothing was shown and
// nothing is queued, so the caller has to ask again later.
bool AdNetworkHandler::ShowInterstitialAd() {
    if (adsRemoved)
        return false;
    Log("Showing interstitial ad");
    if (!isInitialized) {
        LogError("Cannot show interstitial ad, network handler has not been initialized");
        return false;
    }
    if (!interstitialAdsEnabled) {
        LogError("Cannot show interstitial ad, interstitial ads have not been selected for this ad network");
        return false;
    }
    // The two full-screen kinds exclude each other; ShowRewardAd makes the mirrored check on the
    // interstitial state.
    if (rewardAdState == AdState::Showing || rewardAdState == AdState::Shown) {
        Log("Interstitial ad will not show because the reward ad is showing");
        return false;
    }
    switch (interstitialAdState) {
    case AdState::None:
        Log("Interstitial ad will not show because there is no loaded interstitial ad to show, loading one "
            "now");
        // Calls the Do... operation directly because the checks of LoadInterstitialAd have all
        // been passed by now. The ad is not shown when it arrives; this only prepares it for a
        // later request.
        DoLoadInterstitialAd();
        return false;
    case AdState::Loading:
        Log("Interstitial ad will not show because there is no loaded interstitial ad to show, the "
            "interstitial ad "
            "is currently being loaded");
        return false;
    case AdState::Loaded:
        // The state is still Loaded after this line unless the subclass has reported Showing or
        // Shown.
        DoShowInterstitialAd();
        return true;
    case AdState::Showing:
        Log("Interstitial ad is about to show");
        return false;
    case AdState::Shown:
        Log("Interstitial ad is already showing");
        return false;
    case AdState::Wait:
        Log("Interstitial ad will not show because the AdState is set to Wait");
        return false;
    }
    // Reached only by a state outside the enumerators.
    return false;
}

bool AdNetworkHandler::ShowRewardAd() {
    if (adsRemoved)
        return false;
    Log("Showing reward ad");
    if (!isInitialized) {
        LogError("Cannot show reward ad, network handler has not been initialized");
        return false;
    }
    if (!rewardAdsEnabled) {
        LogError("Cannot show reward ad, reward ads have not been selected for this ad network");
        return false;
    }
    // Blocks from the moment the interstitial is about to show until its close sets the state back
    // to None.
    if (interstitialAdState == AdState::Showing || interstitialAdState == AdState::Shown) {
        Log("Reward ad will not show because the interstitial ad is showing");
        return false;
    }
    switch (rewardAdState) {
    case AdState::None:
        Log("Reward ad will not show because there is no loaded reward ad to show, loading one now");
        // As with interstitials, the load serves a later call and this one still returns false.
        DoLoadRewardAd();
        return false;
    case AdState::Loading:
        Log("Reward ad will not show because there is no loaded reward ad to show, the reward ad is "
            "currently being "
            "loaded");
        return false;
    case AdState::Loaded:
        DoShowRewardAd();
        return true;
    case AdState::Showing:
        Log("Reward ad is about to show");
        return false;
    case AdState::Shown:
        Log("Reward ad is already showing");
        return false;
    case AdState::Wait:
        Log("Reward ad will not show because the AdState is set to Wait");
        return false;
    }
    return false;
}

void AdNetworkHandler::AdsRemoved() {
    if (!isInitialized)
        return;
    // Set before DoAdsRemoved so that loading, failure and banner reports raised during the
    // teardown are dropped by the Notify... checks.
    adsRemoved = true;
    DoAdsRemoved();
}

// Before initialization the status is just stored, where the subclass can read it when it starts.
// Afterwards a real change is passed on, and setting the same status again does nothing.
void AdNetworkHandler::SetConsentStatus(ConsentType status) {
    if (status == consentStatus)
        return;
    consentStatus = status;
    if (isInitialized)
        ConsentStatusUpdated();
}

float AdNetworkHandler::GetBannerHeightInPixels() {
    return isInitialized ? DoGetBannerHeightInPixels() : 0.0f;
}

// The PreLoad operations are for the subclass to call. They go through the public Load operations,
// so a kind that is not enabled is refused there.
void AdNetworkHandler::PreLoadBannerAd() {
    if (preLoadBannerAds)
        LoadBannerAd();
}

void AdNetworkHandler::PreLoadInterstitialAd() {
    if (preLoadInterstitialAds)
        LoadInterstitialAd();
}

void AdNetworkHandler::PreLoadRewardAd() {
    if (preLoadRewardAds)
        LoadRewardAd();
}

namespace {
// Leaves out the suffix when the SDK gave no message. With the error "timeout" the line reads
// "Banner Ad failed to load, error: timeout".
std::string WithError(const char* text, const std::string& error) {
    return error.empty() ? std::string(text) : std::string(text) + ", error: " + error;
}
} // namespace

// Banner notifications change no state: the subclass keeps the banner's machine itself.
void AdNetworkHandler::NotifyBannerAdLoading() {
    if (adsRemoved)
        return;
    Log("Banner Ad loading");
    OnBannerAdLoading();
}

void AdNetworkHandler::NotifyBannerAdLoaded() {
    if (adsRemoved)
        return;
    Log("Banner Ad loaded");
    OnBannerAdLoaded();
}

void AdNetworkHandler::NotifyBannerAdFailedToLoad(const std::string& error) {
    if (adsRemoved)
        return;
    LogError(WithError("Banner Ad failed to load", error));
    OnBannerAdFailedToLoad();
}

void AdNetworkHandler::NotifyBannerAdShown() {
    if (adsRemoved)
        return;
    Log("Banner Ad shown");
    OnBannerAdShown();
}

void AdNetworkHandler::NotifyBannerAdHidden() {
    if (adsRemoved)
        return;
    Log("Banner Ad hidden");
    OnBannerAdHidden();
}

void AdNetworkHandler::NotifyInterstitialAdLoading() {
    if (adsRemoved)
        return;
    Log("Interstitial Ad loading");
    interstitialAdState = AdState::Loading;
    OnInterstitialAdLoading();
}

void AdNetworkHandler::NotifyInterstitialAdLoaded() {
    if (adsRemoved)
        return;
    Log("Interstitial Ad loaded");
    interstitialAdState = AdState::Loaded;
    OnInterstitialAdLoaded();
}

void AdNetworkHandler::NotifyInterstitialAdFailedToLoad(const std::string& error) {
    if (adsRemoved)
        return;
    LogError(WithError("Interstitial Ad failed to load", error));
    // Back to None so that another load passes the state check. The manager's delayed retry also
    // requires None.
    interstitialAdState = AdState::None;
    OnInterstitialAdFailedToLoad();
}

void AdNetworkHandler::NotifyInterstitialAdShowing() {
    if (adsRemoved)
        return;
    Log("Interstitial Ad showing");
    interstitialAdState = AdState::Showing;
    OnInterstitialAdShowing();
}

void AdNetworkHandler::NotifyInterstitialAdShown() {
    if (adsRemoved)
        return;
    Log("Interstitial Ad shown");
    interstitialAdState = AdState::Shown;
    OnInterstitialAdShown();
}

// Has no adsRemoved check, unlike the other interstitial notifications. If ads are removed while
// one is on screen, its close still reaches the listeners, and a caller waiting for it can go on.
void AdNetworkHandler::NotifyInterstitialAdClosed() {
    Log("Interstitial Ad closed");
    interstitialAdState = AdState::None;
    OnInterstitialAdClosed();
}

void AdNetworkHandler::NotifyRewardAdLoading() {
    if (adsRemoved)
        return;
    Log("Reward Ad loading");
    rewardAdState = AdState::Loading;
    OnRewardAdLoading();
}

void AdNetworkHandler::NotifyRewardAdLoaded() {
    if (adsRemoved)
        return;
    Log("Reward Ad loaded");
    rewardAdState = AdState::Loaded;
    OnRewardAdLoaded();
}

void AdNetworkHandler::NotifyRewardAdFailedToLoad(const std::string& error) {
    if (adsRemoved)
        return;
    LogError(WithError("Reward Ad failed to load", error));
    // Must come before the event, for the same reason as with interstitials: a listener may load
    // again at once.
    rewardAdState = AdState::None;
    OnRewardAdFailedToLoad();
}

void AdNetworkHandler::NotifyRewardAdShowing() {
    if (adsRemoved)
        return;
    Log("Reward Ad showing");
    rewardAdState = AdState::Showing;
    OnRewardAdShowing();
}

void AdNetworkHandler::NotifyRewardAdShown() {
    if (adsRemoved)
        return;
    Log("Reward Ad shown");
    rewardAdState = AdState::Shown;
    OnRewardAdShown();
}

void AdNetworkHandler::NotifyRewardAdClosed() {
    Log("Reward Ad closed");
    // Only a close of an ad that was on screen resets the state. If the next ad is already Loading
    // or Loaded when the close arrives, that state is kept and the ad is not forgotten.
    if (rewardAdState == AdState::Showing || rewardAdState == AdState::Shown)
        rewardAdState = AdState::None;
    OnRewardAdClosed();
}

// Neither checks adsRemoved nor touches the state: a reward that was earned is delivered even if
// ads were removed meanwhile, and the close is reported separately.
void AdNetworkHandler::NotifyRewardAdGranted(const std::string& rewardId, double rewardAmount) {
    Log(Format("Reward Ad reward granted, rewardId: {0}, rewardAmount: {1}", rewardId, rewardAmount));
    OnRewardAdGranted(rewardId, rewardAmount);
}

} // namespace Cobaltine
