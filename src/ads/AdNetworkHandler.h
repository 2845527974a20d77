#pragma once
// Drives the ads of one ad network: a state machine per ad kind (banner, interstitial, reward),
// the checks that refuse a request which does not fit the state (each with a log line under the
// handler's LogTag), and an event for every step, which the ads manager forwards.
//
// The base holds the states and every check; a network's subclass does the work in the Do...
// operations and reports back through the protected Notify... operations. Main thread only: a
// subclass carries its SDK's callbacks to the main thread before it notifies.
//
// States (AdState): None → Loading → Loaded → Showing → Shown → None for interstitials and
// rewards; the banner's own machine is its subclass's (None → Loading → Loaded ⇄ Shown). Wait is
// set by nothing here; show requests still refuse it.
#include "ads/AdTypes.h"

#include <string>

namespace Cobaltine {

class AdNetworkHandler {
public:
    enum class AdState { None = 0, Loading = 1, Loaded = 2, Showing = 3, Shown = 4, Wait = 5 };
    static const char* NameOf(AdState state);

    AdNetworkHandler() = default;
    virtual ~AdNetworkHandler() = default;
    AdNetworkHandler(const AdNetworkHandler&) = delete;
    AdNetworkHandler& operator=(const AdNetworkHandler&) = delete;

    void Initialize();
    bool LoadBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    bool LoadInterstitialAd();
    bool LoadRewardAd();
    bool ShowInterstitialAd();
    bool ShowRewardAd();
    void AdsRemoved();
    void SetConsentStatus(ConsentType status);
    float GetBannerHeightInPixels();
    BannerPosition GetBannerPosition() const { return DoGetBannerPosition(); }

    // The kinds this handler serves; set by the ads manager before Initialize.
    void SetBannerAdsEnabled(bool v) { bannerAdsEnabled = v; }
    void SetInterstitialAdsEnabled(bool v) { interstitialAdsEnabled = v; }
    void SetRewardAdsEnabled(bool v) { rewardAdsEnabled = v; }
    bool BannerAdsEnabled() const { return bannerAdsEnabled; }
    bool InterstitialAdsEnabled() const { return interstitialAdsEnabled; }
    bool RewardAdsEnabled() const { return rewardAdsEnabled; }

    bool IsInitialized() const { return isInitialized; }
    bool IsAdsRemoved() const { return adsRemoved; }
    ConsentType GetConsentStatus() const { return consentStatus; }
    AdState BannerAdState() const { return bannerAdState; }
    AdState InterstitialAdState() const { return interstitialAdState; }
    AdState RewardAdState() const { return rewardAdState; }

    virtual std::string LogTag() const = 0;

    AdEvent OnBannerAdLoading, OnBannerAdLoaded, OnBannerAdFailedToLoad, OnBannerAdShown, OnBannerAdHidden;
    AdEvent OnInterstitialAdLoading, OnInterstitialAdLoaded, OnInterstitialAdFailedToLoad,
        OnInterstitialAdShowing, OnInterstitialAdShown, OnInterstitialAdClosed;
    AdEvent OnRewardAdLoading, OnRewardAdLoaded, OnRewardAdFailedToLoad, OnRewardAdShowing, OnRewardAdShown,
        OnRewardAdClosed;
    RewardAdGrantedEvent OnRewardAdGranted;

protected:
    virtual void DoInitialize() = 0;
    virtual void DoLoadBannerAd() = 0;
    virtual void DoShowBannerAd() = 0;
    virtual void DoHideBannerAd() = 0;
    virtual void DoLoadInterstitialAd() = 0;
    virtual void DoShowInterstitialAd() = 0;
    virtual void DoLoadRewardAd() = 0;
    virtual void DoShowRewardAd() = 0;
    virtual void DoAdsRemoved() = 0;
    virtual void ConsentStatusUpdated() = 0;
    virtual float DoGetBannerHeightInPixels() = 0;
    virtual BannerPosition DoGetBannerPosition() const = 0;

    void PreLoadBannerAd();
    void PreLoadInterstitialAd();
    void PreLoadRewardAd();

    void NotifyBannerAdLoading();
    void NotifyBannerAdLoaded();
    void NotifyBannerAdFailedToLoad(const std::string& error);
    void NotifyBannerAdShown();
    void NotifyBannerAdHidden();
    void NotifyInterstitialAdLoading();
    void NotifyInterstitialAdLoaded();
    void NotifyInterstitialAdFailedToLoad(const std::string& error);
    void NotifyInterstitialAdShowing();
    void NotifyInterstitialAdShown();
    void NotifyInterstitialAdClosed();
    void NotifyRewardAdLoading();
    void NotifyRewardAdLoaded();
    void NotifyRewardAdFailedToLoad(const std::string& error);
    void NotifyRewardAdShowing();
    void NotifyRewardAdShown();
    void NotifyRewardAdClosed();
    void NotifyRewardAdGranted(const std::string& rewardId, double rewardAmount);

    void Log(const std::string& message) const;
    void LogError(const std::string& message) const;

    bool isInitialized = false;
    bool bannerAdsEnabled = false, interstitialAdsEnabled = false, rewardAdsEnabled = false;
    bool preLoadBannerAds = true, preLoadInterstitialAds = true, preLoadRewardAds = true;
    bool adsRemoved = false;
    ConsentType consentStatus = ConsentType::Unknown;
    AdState bannerAdState = AdState::None;
    AdState interstitialAdState = AdState::None;
    AdState rewardAdState = AdState::None;
};

} // namespace Cobaltine
