#pragma once
// The one place through which the game asks for banner, interstitial and reward advertisements.
//
// It reads the ads settings, decides from the consent setting, the stored consent answer and
// (when needed) the user's location whether ads may start, creates one network handler per
// selected network (one handler serves every kind that names its network), forwards the handlers'
// events as its own, retries failed loads after retryWaitTime, and keeps the ads-removed flag and
// the consent answer in its save section "mobile_ads_manager".
//
// Life: a scene component that survives scene loads. The first one created becomes the instance
// (a second one logs and destroys itself); Instance() creates one when the scene has none. Before
// its first frame it either starts the location check (consent required only in the EEA and no
// stored answer) or initializes the ads at once. Everything runs on the main thread: the handlers
// marshal their SDK's reports before they raise events.
//
// Other code talks to the manager only; reading a handler's ad state is the one exception.
#include "ads/AdNetworkHandler.h"
#include "ads/AdTypes.h"
#include "ads/MobileAdsSettings.h"
#include "engine/Scene.h"
#include "engine/net/HttpRequest.h"
#include "save/ISaveable.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Cobaltine {

class MobileAdsManager : public Engine::Component, public ISaveable {
public:
    using ConsentType = Cobaltine::ConsentType;
    using UserLocation = Cobaltine::UserLocation;
    using AdState = AdNetworkHandler::AdState;
    // Opens a popup by id with no data; false when there is no popup layer. Set by the app.
    using PopupOpener = std::function<bool(const std::string& popupId)>;

    static constexpr const char* LogTag = "MobileAdsManager";
    // Path of the ad service's consent-configuration endpoint under consentServiceAddress.
    static constexpr const char* ConsentEndpointPath = "getconfig/pubvendors";

    // --- configuration (set before creation) ---
    bool retryLoadIfFailed = true;
    float retryWaitTime = 3.0f;
    bool showConsentPopup = false;
    std::string consentPopupId;
    // Address of the ad service ("http://host:port/"); the endpoint path is appended.
    std::string consentServiceAddress;
    Engine::HttpOptions consentRequestOptions{3.0, 5.0, 64 * 1024};
    // The settings to use; none: the packaged MobileAdsSettings asset.
    const MobileAdsSettings* settings = nullptr;

    // --- instance ---
    static MobileAdsManager* Instance();
    static bool HasInstance() { return instance != nullptr; }
    static void SetPopupOpener(PopupOpener opener);

    bool IsInitialized() const { return isInstanceInitialized && isAdsInitialized; }
    bool AreAdsEnabled() const;
    bool AreBannerAdsEnabled() const;
    bool AreInterstitialAdsEnabled() const;
    bool AreRewardAdsEnabled() const;

    AdNetworkHandler* BannerAdHandler() const;
    AdNetworkHandler* InterstitialAdHandler() const;
    AdNetworkHandler* RewardAdHandler() const;
    AdState BannerAdState() const;
    AdState InterstitialAdState() const;
    AdState RewardAdState() const;

    void LoadBannerAd();
    void LoadInterstitialAd();
    void LoadRewardAd();
    void ShowBannerAd();
    void HideBannerAd();
    bool ShowInterstitialAd() { return ShowInterstitialAd(nullptr); }
    bool ShowInterstitialAd(AdCallback onFinished);
    bool ShowRewardAd() { return ShowRewardAd(nullptr, nullptr); }
    bool ShowRewardAd(AdCallback onClosedCallback, RewardAdGrantedCallback onRewardGrantedCallback);

    // The consent popup's buttons: 1 personalized, 0 non-personalized; anything else is refused.
    void SetConsentStatus(int status);
    void SetConsentStatus(ConsentType status);
    void RemoveAds();

    float GetBannerHeightInPixels() const;
    BannerPosition GetBannerPosition() const;

    bool AdsRemoved() const { return adsRemoved; }
    ConsentType ConsentStatus() const { return consentStatus; }
    UserLocation GetUserLocation() const { return userLocation; }
    bool IsConsentRequired() const;
    // Handlers in creation order, each under its network id.
    const std::vector<std::pair<std::string, std::unique_ptr<AdNetworkHandler>>>& NetworkHandlers() const {
        return networkHandlers;
    }

    // --- saveable ---
    std::string SaveId() const override { return "mobile_ads_manager"; }
    nlohmann::ordered_json Save() const override;
    // Registered late (the save manager appeared after this manager): reads the section now.
    void SectionAvailable() override { LoadSave(); }
    bool LoadSave();

    AdEvent OnInitialized;
    AdEvent OnBannerAdLoading, OnBannerAdLoaded, OnBannerAdFailedToLoad, OnBannerAdShown, OnBannerAdHidden;
    AdEvent OnInterstitialAdLoading, OnInterstitialAdLoaded, OnInterstitialAdFailedToLoad,
        OnInterstitialAdShowing, OnInterstitialAdShown, OnInterstitialAdClosed;
    AdEvent OnRewardAdLoading, OnRewardAdLoaded, OnRewardAdFailedToLoad, OnRewardAdShowing, OnRewardAdShown,
        OnRewardAdClosed;
    RewardAdGrantedEvent OnRewardAdGranted;
    AdEvent OnAdsRemoved;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    enum class Kind { Banner, Interstitial, Reward };
    const MobileAdsSettings& Settings() const { return settings ? *settings : MobileAdsSettings::Instance(); }
    void RegisterInstance();
    Engine::Routine CheckLocation();
    void InitializeAds();
    void CreateNetworkHandlers();
    AdNetworkHandler& CreateHandler(const std::string& networkId);
    AdNetworkHandler* HandlerFor(const std::string& networkId) const;
    void ScheduleRetry(Kind kind);
    Engine::Routine RetryAfterWait(Kind kind, uint64_t generation);
    void CancelRetry(Kind kind) { ++retryGeneration[static_cast<int>(kind)]; }

    static inline MobileAdsManager* instance = nullptr;
    bool isInstanceInitialized = false;
    bool isAdsInitialized = false;
    UserLocation userLocation = UserLocation::Unknown;
    std::vector<std::pair<std::string, std::unique_ptr<AdNetworkHandler>>> networkHandlers;
    AdCallback onInterstitialAdClosedCallback;
    AdCallback onRewardAdClosedCallback;
    RewardAdGrantedCallback onRewardGrantedCallback;
    // A pending retry of a kind is the routine started with that kind's current generation;
    // cancelling moves the generation on, so the waiting routine finds it changed and does nothing.
    uint64_t retryGeneration[3] = {0, 0, 0};
    bool retryPending[3] = {false, false, false};
    std::shared_ptr<Engine::HttpRequest> locationRequest;
    bool adsRemoved = false;
    ConsentType consentStatus = ConsentType::Unknown;
    bool registeredWithSaves = false;
};

} // namespace Cobaltine
