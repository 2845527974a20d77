/*
 * Decides whether and when ads may start, then routes each request to the handler of the network
 * selected for that kind of ad. Start-up goes from the saved flags through an optional location
 * check to InitializeAds, which runs again when a consent answer arrives. Handler events travel
 * the other way: the manager runs the callback of the show request or schedules a retry after a
 * failed load, then raises its own event. The handlers belong to the single instance, which is why
 * their listeners can capture it directly.
 */
#include "ads/MobileAdsManager.h"

#include "ads/AdMobNetworkHandler.h"
#include "ads/MobileAdsSdk.h"
#include "ads/VideoAdsNetworkHandler.h"
#include "boot/DataLoader.h"
#include "common/components/Logger.h"
#include "engine/GameObject.h"
#include "save/SaveManager.h"

#include <stdexcept>

namespace Cobaltine {
namespace {
// A function-local static is built on first use, so the opener can be set before any manager
// exists, and it stays when a manager is destroyed.
MobileAdsManager::PopupOpener& Opener() {
    static MobileAdsManager::PopupOpener opener;
    return opener;
}
void Log(const std::string& m) {
    Logger::Log(MobileAdsManager::LogTag, m);
}
void Warn(const std::string& m) {
    Logger::LogWarning(MobileAdsManager::LogTag, m);
}
void Error(const std::string& m) {
    Logger::LogError(MobileAdsManager::LogTag, m);
}
} // namespace

void MobileAdsManager::SetPopupOpener(PopupOpener opener) {
    Opener() = std::move(opener);
}

// --- instance ---

MobileAdsManager* MobileAdsManager::Instance() {
    // Without a registered instance, one is looked up in the current scene or created there. The
    // result is null when there is no current scene, so callers must check it.
    if (instance)
        return instance;
    Engine::Scene* scene = Engine::Scene::Current();
    if (!scene)
        return nullptr;
    MobileAdsManager* found = scene->FindComponent<MobileAdsManager>(true);
    if (!found)
        found = &scene->CreateObject("MobileAdsManager").AddComponent<MobileAdsManager>();
    // Does nothing if OnCreate has registered the component already. Otherwise it registers now,
    // so a caller does not depend on creation order.
    found->RegisterInstance();
    return instance;
}

// Called from both OnCreate and Instance(), in either order; isInstanceInitialized makes the
// second call harmless. A component that loses to an existing instance never gets that flag, and
// OnFirstFrame then does nothing for it.
void MobileAdsManager::RegisterInstance() {
    if (isInstanceInitialized || IsDestroyed())
        return;
    if (instance && instance != this) {
        Log("There is already an instance of MobileAdsManager in the scene, destroying second instance now.");
        Destroy();
        return;
    }
    Log("Initializing instance");
    instance = this;
    isInstanceInitialized = true;
    if (Object().Parent())
        Object().SetParent(nullptr); // only a root survives a scene load
    Object().DontDestroyOnLoad();
}

void MobileAdsManager::OnCreate() {
    // A duplicate must not enlist with the save manager, or two components would answer for the
    // same section. The save is read before registration, so consent and removal are known by the
    // first frame.
    if (!instance || instance == this) {
        // Registers now, or when the save manager appears (SectionAvailable).
        SaveManager::Enlist(*this);
        registeredWithSaves = true;
        LoadSave();
    }
    RegisterInstance();
}

void MobileAdsManager::OnDestroy() {
    // A duplicate never enlisted, so it has nothing to withdraw.
    if (registeredWithSaves)
        SaveManager::Withdraw(*this);
    registeredWithSaves = false;
    // A duplicate being destroyed must leave the pointer to the real instance alone.
    if (instance == this)
        instance = nullptr;
    // Handlers (and their SDK objects) go with the manager; their late reports find them gone.
    networkHandlers.clear();
}

// --- save ---

nlohmann::ordered_json MobileAdsManager::Save() const {
    // Consent is stored as its enum integer: 0 unknown, 1 personalized, 2 non-personalized. These
    // are not the numbers SetConsentStatus(int) accepts.
    return {{"ads_removed", adsRemoved}, {"consent_status", static_cast<int>(consentStatus)}};
}

// False means there was no usable section. A section with one bad value still returns true: the
// good value is taken, the bad one keeps its current setting and the damage is reported.
bool MobileAdsManager::LoadSave() {
    SaveManager* saves = SaveManager::Exists() ? SaveManager::Instance() : nullptr;
    auto section = saves ? saves->LoadSave(*this) : std::nullopt;
    if (!section)
        return false;
    // A value of the wrong form is the default: an unreadable consent answer is no answer, so
    // consent is asked again rather than assumed.
    const auto& s = *section;
    if (!s.is_object()) {
        saves->ReportDamaged(SaveId(), "the section is not an object");
        return false;
    }
    bool damaged = false;
    if (s.contains("ads_removed")) {
        if (s["ads_removed"].is_boolean())
            adsRemoved = s["ads_removed"].get<bool>();
        else
            damaged = true;
    }
    if (s.contains("consent_status")) {
        const auto& c = s["consent_status"];
        // The range is checked in 64 bits before narrowing. Otherwise 4294967297 could be cut down
        // to 1 and pass as Personalized.
        if (c.is_number_integer() && c.get<int64_t>() >= 0 && c.get<int64_t>() <= 2)
            consentStatus = static_cast<ConsentType>(c.get<int>());
        else
            damaged = true;
    }
    if (damaged)
        saves->ReportDamaged(SaveId(), "a value has the wrong form, its default is used");
    return true;
}

// --- start ---

void MobileAdsManager::OnFirstFrame() {
    if (!isInstanceInitialized)
        return;
    // The location matters only when it can change the outcome. With a saved answer, or a setting
    // that treats all users alike, ads start without a network request.
    if (consentStatus == ConsentType::Unknown &&
        Settings().consentSetting == MobileAdsSettings::ConsentSetting::RequireOnlyInEEA) {
        Log("User consent is unknown and the consent setting is \"require only in EEA\", checking is user is "
            "in EEA "
            "now...");
        StartRoutine(CheckLocation());
    } else {
        InitializeAds();
    }
}

// Every outcome ends in InitializeAds. A failed request or an unreadable answer leaves the
// location Unknown, which IsConsentRequired treats like a user in the EEA.
Engine::Routine MobileAdsManager::CheckLocation() {
    locationRequest = Engine::HttpRequest::Start(
        consentServiceAddress.empty() ? std::string() : consentServiceAddress + ConsentEndpointPath,
        consentRequestOptions);
    // The request is held in a member so that it lives across the wait; the response reference
    // below points into it.
    co_await Engine::WaitUntil([this] { return locationRequest->Done(); });
    const Engine::HttpResponse& response = locationRequest->Response();
    UserLocation location = UserLocation::Unknown;
    if (!response.IsSuccess()) {
        Log("Error when checking users location, error: " +
            (response.completed ? "HTTP status " + std::to_string(response.status) : response.error));
    } else {
        // A truncated body is replaced by a null value, and parse is told not to throw, so it
        // yields a discarded value on bad input. Neither is an object, so both end in the log line
        // below.
        auto json = response.truncated ? nlohmann::ordered_json()
                                       : nlohmann::ordered_json::parse(response.body, nullptr, false);
        const char* key = "is_request_in_eea_or_unknown";
        if (json.is_object() && json.contains(key) && json[key].is_boolean())
            location = json[key].get<bool>() ? UserLocation::InEEA : UserLocation::NotInEEA;
        else
            Log("Could not parse response, invalid or unexpected format");
    }
    userLocation = location;
    Log(std::string("User location: ") + NameOf(userLocation));
    InitializeAds();
    locationRequest.reset();
}

bool MobileAdsManager::IsConsentRequired() const {
    switch (Settings().consentSetting) {
    case MobileAdsSettings::ConsentSetting::RequireAll:
        return true;
    case MobileAdsSettings::ConsentSetting::RequireOnlyInEEA:
        // Unknown counts as required: only a confirmed NotInEEA lifts the need for consent.
        return userLocation != UserLocation::NotInEEA;
    case MobileAdsSettings::ConsentSetting::NotRequired:
        return false;
    }
    return false;
}

// May be called repeatedly, from the first frame, the location check and a consent answer. Each
// refusal leaves isAdsInitialized false, so a later call can still succeed; after a success
// further calls return at once.
void MobileAdsManager::InitializeAds() {
    if (!isInstanceInitialized || isAdsInitialized)
        return;
    Log("Initializing ads");
    if (adsRemoved) {
        Log("Ads have been removed, ads will not be initialized or requested");
        return;
    }
    if (!Settings().adsEnabled) {
        Log("Ads are not enabled in settings, ads will not be initialized or requested");
        return;
    }
    if (DataLoader::PlayingOffline()) {
        Log("Playing offline, ads will not be initialized or requested");
        return;
    }
    if (IsConsentRequired()) {
        if (consentStatus == ConsentType::Unknown) {
            Log("Consent is required and has not been given, ads will not be initialized or requested");
            // Ads stay off while the popup is open. The answer comes back through
            // SetConsentStatus, which calls this method again.
            if (showConsentPopup && Opener())
                Opener()(consentPopupId);
            return;
        }
        Log(std::string("Consent type is set to: ") + NameOf(consentStatus));
    }
    CreateNetworkHandlers();
    // Set after the handlers are built. Until then the load and show requests of this class return
    // without doing anything.
    isAdsInitialized = true;
    OnInitialized();
}

AdNetworkHandler* MobileAdsManager::HandlerFor(const std::string& networkId) const {
    for (const auto& [id, handler] : networkHandlers)
        if (id == networkId)
            return handler.get();
    return nullptr;
}

// One handler per network, not per kind. If AdMob is selected for all three kinds, the first call
// creates it and the next two return the same object. An unknown id throws, which
// CreateNetworkHandlers catches for that kind alone.
AdNetworkHandler& MobileAdsManager::CreateHandler(const std::string& networkId) {
    if (AdNetworkHandler* existing = HandlerFor(networkId))
        return *existing;
    std::unique_ptr<AdNetworkHandler> handler;
    if (networkId == MobileAdsSettings::AdMobNetworkId)
        handler = std::make_unique<AdMobNetworkHandler>(MobileAdsSdk::Current(), Settings());
    else if (networkId == MobileAdsSettings::VideoAdsNetworkId)
        handler = std::make_unique<VideoAdsNetworkHandler>(Settings());
    else
        throw std::invalid_argument("Unknown ad network id: " + networkId);
    networkHandlers.emplace_back(networkId, std::move(handler));
    return *networkHandlers.back().second;
}

// Works in two passes: first each enabled kind finds its handler, enables itself there and
// subscribes, then the handlers are initialized. A failure in one kind is logged and the others
// carry on.
void MobileAdsManager::CreateNetworkHandlers() {
    networkHandlers.clear();
    const MobileAdsSettings& s = Settings();
    if (AreBannerAdsEnabled()) {
        try {
            AdNetworkHandler& h = CreateHandler(s.SelectedBannerAdNetworkId());
            h.SetBannerAdsEnabled(true);
            h.OnBannerAdLoading.Add([this] { OnBannerAdLoading(); });
            h.OnBannerAdLoaded.Add([this] { OnBannerAdLoaded(); });
            h.OnBannerAdFailedToLoad.Add([this] {
                // Scheduled before the event is raised, so a listener that loads again itself
                // cancels this wait through LoadBannerAd.
                ScheduleRetry(Kind::Banner);
                OnBannerAdFailedToLoad();
            });
            h.OnBannerAdShown.Add([this] { OnBannerAdShown(); });
            h.OnBannerAdHidden.Add([this] { OnBannerAdHidden(); });
        } catch (const std::exception& e) {
            Error(std::string("Could not create banner AdNetworkHandler: ") + e.what());
        }
    }
    if (AreInterstitialAdsEnabled()) {
        try {
            AdNetworkHandler& h = CreateHandler(s.SelectedInterstitialAdNetworkId());
            h.SetInterstitialAdsEnabled(true);
            h.OnInterstitialAdLoading.Add([this] { OnInterstitialAdLoading(); });
            h.OnInterstitialAdLoaded.Add([this] { OnInterstitialAdLoaded(); });
            h.OnInterstitialAdFailedToLoad.Add([this] {
                ScheduleRetry(Kind::Interstitial);
                OnInterstitialAdFailedToLoad();
            });
            h.OnInterstitialAdShowing.Add([this] { OnInterstitialAdShowing(); });
            h.OnInterstitialAdShown.Add([this] { OnInterstitialAdShown(); });
            h.OnInterstitialAdClosed.Add([this] {
                // The callback of the show request runs before the general event, here and for
                // rewards.
                if (onInterstitialAdClosedCallback)
                    onInterstitialAdClosedCallback();
                OnInterstitialAdClosed();
            });
        } catch (const std::exception& e) {
            Error(std::string("Could not create interstitial AdNetworkHandler: ") + e.what());
        }
    }
    if (AreRewardAdsEnabled()) {
        try {
            AdNetworkHandler& h = CreateHandler(s.SelectedRewardAdNetworkId());
            h.SetRewardAdsEnabled(true);
            h.OnRewardAdLoaded.Add([this] { OnRewardAdLoaded(); });
            h.OnRewardAdLoading.Add([this] { OnRewardAdLoading(); });
            h.OnRewardAdFailedToLoad.Add([this] {
                ScheduleRetry(Kind::Reward);
                OnRewardAdFailedToLoad();
            });
            h.OnRewardAdShowing.Add([this] { OnRewardAdShowing(); });
            h.OnRewardAdShown.Add([this] { OnRewardAdShown(); });
            h.OnRewardAdClosed.Add([this] {
                if (onRewardAdClosedCallback)
                    onRewardAdClosedCallback();
                OnRewardAdClosed();
            });
            h.OnRewardAdGranted.Add([this](const std::string& id, double amount) {
                if (onRewardGrantedCallback)
                    onRewardGrantedCallback(id, amount);
                OnRewardAdGranted(id, amount);
            });
        } catch (const std::exception& e) {
            Error(std::string("Could not create reward AdNetworkHandler: ") + e.what());
        }
    }
    // Runs after all kinds are wired, because a handler shared by several kinds must know them all
    // before it starts. Consent goes first so that it is in place when DoInitialize runs.
    for (auto& [id, handler] : networkHandlers) {
        handler->SetConsentStatus(consentStatus);
        handler->Initialize();
    }
}

// --- retries ---

void MobileAdsManager::ScheduleRetry(Kind kind) {
    if (!retryLoadIfFailed)
        return;
    CancelRetry(kind);
    // The generation is read after CancelRetry, so the new wait carries the number now in force.
    StartRoutine(RetryAfterWait(kind, retryGeneration[static_cast<int>(kind)]));
}

// A wait that wakes to a different generation ends quietly: started at 4 and finding 5, it loads
// nothing. If the retried load fails too, the failure event schedules another wait, so retries go
// on at this interval.
Engine::Routine MobileAdsManager::RetryAfterWait(Kind kind, uint64_t generation) {
    co_await Engine::WaitForSeconds(retryWaitTime);
    if (generation != retryGeneration[static_cast<int>(kind)])
        co_return; // cancelled or replaced
    switch (kind) {
    case Kind::Banner:
        // Something else may have started a load during the wait; only a banner still at None is
        // loaded.
        if (BannerAdState() == AdState::None)
            LoadBannerAd();
        break;
    case Kind::Interstitial:
        if (InterstitialAdState() == AdState::None)
            LoadInterstitialAd();
        break;
    case Kind::Reward:
        if (RewardAdState() == AdState::None)
            LoadRewardAd();
        break;
    }
}

// --- queries ---

bool MobileAdsManager::AreAdsEnabled() const {
    return !adsRemoved && Settings().adsEnabled;
}
bool MobileAdsManager::AreBannerAdsEnabled() const {
    return AreAdsEnabled() && Settings().AreBannerAdsEnabled();
}
bool MobileAdsManager::AreInterstitialAdsEnabled() const {
    return AreAdsEnabled() && Settings().AreInterstitialAdsEnabled();
}
bool MobileAdsManager::AreRewardAdsEnabled() const {
    return AreAdsEnabled() && Settings().AreRewardAdsEnabled();
}

// The lookup is by network, so the handler found may have been created for another kind. Its own
// enabled flag then refuses the request.
AdNetworkHandler* MobileAdsManager::BannerAdHandler() const {
    return HandlerFor(Settings().SelectedBannerAdNetworkId());
}
AdNetworkHandler* MobileAdsManager::InterstitialAdHandler() const {
    return HandlerFor(Settings().SelectedInterstitialAdNetworkId());
}
AdNetworkHandler* MobileAdsManager::RewardAdHandler() const {
    return HandlerFor(Settings().SelectedRewardAdNetworkId());
}
MobileAdsManager::AdState MobileAdsManager::BannerAdState() const {
    auto* h = BannerAdHandler();
    return h ? h->BannerAdState() : AdState::None;
}
MobileAdsManager::AdState MobileAdsManager::InterstitialAdState() const {
    auto* h = InterstitialAdHandler();
    return h ? h->InterstitialAdState() : AdState::None;
}
MobileAdsManager::AdState MobileAdsManager::RewardAdState() const {
    auto* h = RewardAdHandler();
    return h ? h->RewardAdState() : AdState::None;
}

// Zero both without a handler and before the handler is initialized, so layout code can use the
// result directly.
float MobileAdsManager::GetBannerHeightInPixels() const {
    auto* h = BannerAdHandler();
    return h ? h->GetBannerHeightInPixels() : 0.0f;
}

BannerPosition MobileAdsManager::GetBannerPosition() const {
    auto* h = BannerAdHandler();
    return h ? h->GetBannerPosition() : BannerPosition::Bottom;
}

// --- requests ---

void MobileAdsManager::LoadBannerAd() {
    if (!isAdsInitialized || adsRemoved)
        return;
    AdNetworkHandler* h = BannerAdHandler();
    if (!h) {
        Warn("Banner ads are not enabled");
        return;
    }
    // An explicit load replaces a pending retry. When the retry itself calls this, its wait is
    // already over and the cancel does no harm.
    CancelRetry(Kind::Banner);
    h->LoadBannerAd();
}

void MobileAdsManager::LoadInterstitialAd() {
    if (!isAdsInitialized || adsRemoved)
        return;
    AdNetworkHandler* h = InterstitialAdHandler();
    if (!h) {
        Warn("Interstitial ads are not enabled");
        return;
    }
    CancelRetry(Kind::Interstitial);
    h->LoadInterstitialAd();
}

void MobileAdsManager::LoadRewardAd() {
    if (!isAdsInitialized || adsRemoved)
        return;
    AdNetworkHandler* h = RewardAdHandler();
    if (!h) {
        Warn("Reward ads are not enabled");
        return;
    }
    CancelRetry(Kind::Reward);
    h->LoadRewardAd();
}

void MobileAdsManager::ShowBannerAd() {
    if (!isAdsInitialized || adsRemoved)
        return;
    if (AdNetworkHandler* h = BannerAdHandler())
        h->ShowBannerAd();
    else
        Warn("Banner ads are not enabled");
}

void MobileAdsManager::HideBannerAd() {
    if (!isAdsInitialized || adsRemoved)
        return;
    if (AdNetworkHandler* h = BannerAdHandler())
        h->HideBannerAd();
    else
        Warn("Banner ads are not enabled");
}

bool MobileAdsManager::ShowInterstitialAd(AdCallback onFinished) {
    // Returns before storing onFinished, so a request refused here leaves an earlier callback in
    // place.
    if (!isAdsInitialized || adsRemoved)
        return false;
    AdNetworkHandler* h = InterstitialAdHandler();
    if (!h) {
        Warn("Interstitial ads are not enabled");
        return false;
    }
    // Stored before the handler is asked, so a close reported during the call would find it. An
    // empty onFinished clears the previous caller's callback.
    onInterstitialAdClosedCallback = std::move(onFinished);
    return h->ShowInterstitialAd();
}

bool MobileAdsManager::ShowRewardAd(AdCallback onClosed, RewardAdGrantedCallback onGranted) {
    if (!isAdsInitialized || adsRemoved)
        return false;
    AdNetworkHandler* h = RewardAdHandler();
    if (!h) {
        Warn("Reward ads are not enabled");
        return false;
    }
    // Both callbacks are replaced together, so a grant and a close are not split between two
    // callers.
    onRewardAdClosedCallback = std::move(onClosed);
    onRewardGrantedCallback = std::move(onGranted);
    return h->ShowRewardAd();
}

// --- consent and removal ---

void MobileAdsManager::SetConsentStatus(int status) {
    // Takes 1 for personalized and 0 for non-personalized, unlike the enum, where 0 is Unknown and
    // 2 is NonPersonalized. Casting the argument would turn a refusal into no answer.
    if (status == 1)
        SetConsentStatus(ConsentType::Personalized);
    else if (status == 0)
        SetConsentStatus(ConsentType::NonPersonalized);
    else
        Error("Invalid constent status: " + std::to_string(status) +
              ". Must be either 0 (non-personalized) or 1 (personalized)");
}

void MobileAdsManager::SetConsentStatus(ConsentType status) {
    Log(std::string("Setting consent status to: ") + NameOf(status));
    consentStatus = status;
    // Running handlers get the new status directly. Otherwise this may be the answer start-up was
    // waiting for, so it is tried again; a location check still running will later find ads
    // initialized and change nothing.
    if (isAdsInitialized) {
        for (auto& [id, handler] : networkHandlers)
            handler->SetConsentStatus(status);
    } else {
        InitializeAds();
    }
}

void MobileAdsManager::RemoveAds() {
    if (adsRemoved) {
        Log("RemoveAds: Ads already removed");
        return;
    }
    Log("Removing ads");
    // Set before the handlers are told, so requests made from their teardown return early. Pending
    // retries stop the same way, at the adsRemoved check of the Load operations.
    adsRemoved = true;
    if (isAdsInitialized)
        for (auto& [id, handler] : networkHandlers)
            handler->AdsRemoved();
    // Raised even if ads never started, but not on a repeated call, which returns above.
    OnAdsRemoved();
}

} // namespace Cobaltine
