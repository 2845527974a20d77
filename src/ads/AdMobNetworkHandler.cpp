/*
 * Bridges the ad calls to a mobile ads SDK for banner, interstitial and reward ads. Initialization
 * reads the enabled and preload flags and starts the first loads; after that, SDK events drive the
 * Notify calls and the reloads. Each SDK handler posts its work through InvokeOnMainThread and
 * checks a weak reference to `alive` when that work runs, so work left over from a destroyed
 * handler does nothing. The banner is steered by bannerAdState together with showBannerAd, which
 * remembers whether a banner is wanted while none is ready.
 */
#include "ads/AdMobNetworkHandler.h"

#include "boot/remoteAds.h"
#include "common/components/InvokeOnMainThread.h"

namespace Cobaltine {

AdMobNetworkHandler::AdMobNetworkHandler(MobileAdsSdk* sdk, const MobileAdsSettings& settings)
    : sdk(sdk), settings(settings) {
    // Without a remoteAds instance the ids keep their initial values; with one, an id that is not
    // set becomes an empty string.
    if (remoteAds* ids = remoteAds::instance) {
        AppId = ids->admobId.value_or("");
        BannerAdUnitId = ids->admobbannerId.value_or("");
        InterstitialAdUnitId = ids->admobInterId.value_or("");
        RewardAdUnitId = ids->admobReward.value_or("");
    }
}

AdMobNetworkHandler::~AdMobNetworkHandler() {
    // The SDK objects may outlive the handler (the SDK's thread holds them); they must not call
    // into it afterwards. The posted work checks `alive`, which expires with this object.
    if (bannerView)
        bannerView->Destroy();
    if (interstitialAd)
        interstitialAd->Destroy();
    // The reward object comes from an SDK getter rather than a Create call, so it is not destroyed
    // here; only this handler's own callbacks are taken off it.
    DetachRewardHandlers();
}

// Wraps work for SDK events without arguments. The weak reference is tested inside the posted
// action, not when the event fires, because the handler can be destroyed between the two. Events
// that carry arguments don't fit this signature and repeat the same pattern by hand.
std::function<void()> AdMobNetworkHandler::OnMain(std::function<void()> work) {
    std::weak_ptr<char> weak = alive;
    return [weak, work = std::move(work)] {
        InvokeOnMainThread::Action(
            [weak, work](const std::any&) {
                if (weak.lock())
                    work();
            },
            {});
    };
}

SdkAdSize AdMobNetworkHandler::ToSdkSize(MobileAdsSettings::BannerSize size) {
    using S = MobileAdsSettings::BannerSize;
    switch (size) {
    case S::Banner:
        return SdkAdSize::Banner;
    case S::MediumRectangle:
        return SdkAdSize::MediumRectangle;
    case S::IABBanner:
        return SdkAdSize::IABBanner;
    case S::Leaderboard:
        return SdkAdSize::Leaderboard;
    case S::SmartBanner:
        return SdkAdSize::SmartBanner;
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new size is left unmapped.
    return SdkAdSize::Banner;
}

SdkAdPosition AdMobNetworkHandler::ToSdkPosition(BannerPosition position) {
    switch (position) {
    case BannerPosition::Top:
        return SdkAdPosition::Top;
    case BannerPosition::TopLeft:
        return SdkAdPosition::TopLeft;
    case BannerPosition::TopRight:
        return SdkAdPosition::TopRight;
    case BannerPosition::Bottom:
        return SdkAdPosition::Bottom;
    case BannerPosition::BottomLeft:
        return SdkAdPosition::BottomLeft;
    case BannerPosition::BottomRight:
        return SdkAdPosition::BottomRight;
    }
    return SdkAdPosition::Bottom;
}

// Built anew for every load, so each request carries the consent status of that moment. Only
// NonPersonalized adds the extra; any other status sends none.
AdRequest AdMobNetworkHandler::CreateAdRequest() const {
    AdRequestBuilder builder;
    for (const auto& id : settings.adMobConfig.DeviceTestIds())
        builder.AddTestDevice(id);
    if (consentStatus == ConsentType::NonPersonalized)
        builder.AddExtra("npa", "1");
    if (settings.adMobConfig.isChildDirected)
        builder.TagForChildDirectedTreatment(true);
    return builder.Build();
}

void AdMobNetworkHandler::DoInitialize() {
    Log(AppId);
    Log(BannerAdUnitId);
    Log(InterstitialAdUnitId);
    Log(RewardAdUnitId);
    Log("Initializing AdMob, App Id: " + AppId);
    if (!sdk) {
        LogError("No mobile ads SDK in this build, AdMob cannot be initialized");
        return;
    }
    sdk->Initialize(AppId);
    isInitialized = true;
    // Must come before the loads below, whose callbacks are posted through InvokeOnMainThread.
    InvokeOnMainThread::CreateInstance();

    if (bannerAdsEnabled) {
        Log("Banner ads enabled, Unit Id: " + BannerAdUnitId);
        // Set before the preload, because OnBannerLoaded reads it to decide whether the loaded
        // banner is shown at once.
        showBannerAd = settings.adMobConfig.ShowBannerOnStart();
        if (preLoadBannerAds)
            LoadBannerAd();
    }
    if (interstitialAdsEnabled) {
        Log("Interstitial ads enabled, Unit Id: " + InterstitialAdUnitId);
        if (preLoadInterstitialAds)
            LoadInterstitialAd();
    }
    if (rewardAdsEnabled) {
        Log("Reward ads enabled, Unit Id: " + RewardAdUnitId);
        rewardBasedVideo = sdk->RewardBasedVideo();
        AttachRewardHandlers();
        if (preLoadRewardAds)
            LoadRewardAd();
    }
}

// --- banner ---

void AdMobNetworkHandler::DoLoadBannerAd() {
    // A banner that is loading, loaded or shown is left alone, so repeated calls don't create a
    // second view.
    if (bannerAdState == AdState::None)
        CreateBanner();
}

void AdMobNetworkHandler::CreateBanner() {
    bannerAdState = AdState::Loading;
    NotifyBannerAdLoading();
    bannerView = sdk->CreateBannerView(BannerAdUnitId, ToSdkSize(settings.adMobConfig.GetBannerSize()),
                                       ToSdkPosition(GetBannerPosition()));
    // Kept only to be compared with the current view, never dereferenced: the view may be gone by
    // the time the posted work runs.
    const BannerView* identity = bannerView.get();
    bannerView->OnAdLoaded.Add(OnMain([this, identity] { OnBannerLoaded(identity); }));
    std::weak_ptr<char> weak = alive;
    // The message is copied into the posted action, since the reference need not outlive the SDK's
    // call.
    bannerView->OnAdFailedToLoad.Add([this, weak, identity](const std::string& message) {
        InvokeOnMainThread::Action(
            [this, weak, identity, message](const std::any&) {
                if (weak.lock())
                    OnBannerFailed(identity, message);
            },
            {});
    });
    bannerView->LoadAd(CreateAdRequest());
    // Keeps the banner out of sight until DoShowBannerAd calls Show.
    bannerView->Hide();
}

// Leaves bannerAdState untouched; OnBannerFailed relies on this to see whether the lost banner was
// on screen.
void AdMobNetworkHandler::DestroyBanner() {
    if (!bannerView)
        return;
    bannerView->Destroy();
    bannerView.reset();
}

void AdMobNetworkHandler::OnBannerLoaded(const BannerView* view) {
    if (view != bannerView.get())
        return; // a banner destroyed since: its late report means nothing now
    bannerAdState = AdState::Loaded;
    NotifyBannerAdLoaded();
    if (showBannerAd && preLoadBannerAds)
        ShowBannerAd();
}

void AdMobNetworkHandler::OnBannerFailed(const BannerView* view, const std::string& message) {
    if (view != bannerView.get())
        return;
    DestroyBanner();
    // A banner already shown can still report a failure. Listeners then hear that it is hidden
    // before they hear of the failure, and None lets the next load or show create a new view.
    if (bannerAdState == AdState::Shown)
        NotifyBannerAdHidden();
    bannerAdState = AdState::None;
    NotifyBannerAdFailedToLoad(message);
}

void AdMobNetworkHandler::DoShowBannerAd() {
    showBannerAd = true;
    if (bannerAdState == AdState::Loaded) {
        bannerView->Show();
        bannerAdState = AdState::Shown;
        NotifyBannerAdShown();
    } else if (bannerAdState == AdState::None) {
        CreateBanner();
    } else {
        // While Loading, the request survives in showBannerAd: with preloading on, OnBannerLoaded
        // shows the banner when it arrives.
        Log(std::string("DoShowBannerAd: Nothing will happen because BannerAdState is: ") +
            NameOf(bannerAdState));
    }
}

void AdMobNetworkHandler::DoHideBannerAd() {
    showBannerAd = false;
    if (bannerAdState == AdState::Shown) {
        bannerView->Hide();
        // Back to Loaded, not None: the view is kept, so the next show reuses it without another
        // load.
        bannerAdState = AdState::Loaded;
        NotifyBannerAdHidden();
    } else {
        Log(std::string("DoHideBannerAd: Nothing will happen because BannerAdState is: ") +
            NameOf(bannerAdState));
    }
}

float AdMobNetworkHandler::DoGetBannerHeightInPixels() {
    // Zero means not measured yet; any other height is cached for the life of the handler.
    if (bannerHeight != 0)
        return bannerHeight;
    if (bannerView) {
        bannerHeight = bannerView->GetHeightInPixels();
    } else if (sdk) {
        // With no banner to ask, a temporary view of the same size is measured and destroyed
        // without loading an ad. Its position plays no part in the height.
        auto probe = sdk->CreateBannerView(BannerAdUnitId, ToSdkSize(settings.adMobConfig.GetBannerSize()),
                                           SdkAdPosition::Bottom);
        bannerHeight = probe->GetHeightInPixels();
        probe->Destroy();
    }
    return bannerHeight;
}

BannerPosition AdMobNetworkHandler::DoGetBannerPosition() const {
    return settings.adMobConfig.GetBannerPosition();
}

// --- interstitial ---

void AdMobNetworkHandler::DoLoadInterstitialAd() {
    // One object serves all loads until DoAdsRemoved. Its handlers are added only on creation;
    // adding them per load would repeat every notification.
    if (!interstitialAd) {
        interstitialAd = sdk->CreateInterstitialAd(InterstitialAdUnitId);
        interstitialAd->OnAdLoaded.Add(OnMain([this] { NotifyInterstitialAdLoaded(); }));
        std::weak_ptr<char> weak = alive;
        interstitialAd->OnAdFailedToLoad.Add([this, weak](const std::string& message) {
            InvokeOnMainThread::Action(
                [this, weak, message](const std::any&) {
                    if (weak.lock())
                        NotifyInterstitialAdFailedToLoad(message);
                },
                {});
        });
        interstitialAd->OnAdOpening.Add(OnMain([this] { NotifyInterstitialAdShown(); }));
        interstitialAd->OnAdClosed.Add(OnMain([this] {
            NotifyInterstitialAdClosed();
            if (preLoadInterstitialAds)
                LoadInterstitialAd();
        }));
    }
    NotifyInterstitialAdLoading();
    interstitialAd->LoadAd(CreateAdRequest());
}

// Needs an interstitial created by an earlier load. Showing is announced here, Shown only when the
// SDK reports the ad opening.
void AdMobNetworkHandler::DoShowInterstitialAd() {
    NotifyInterstitialAdShowing();
    interstitialAd->Show();
}

// --- reward ---

void AdMobNetworkHandler::AttachRewardHandlers() {
    if (!rewardBasedVideo)
        return;
    std::weak_ptr<char> weak = alive;
    // The tokens let DetachRewardHandlers remove exactly these callbacks.
    rewardLoadedToken = rewardBasedVideo->OnAdLoaded.Add(OnMain([this] { NotifyRewardAdLoaded(); }));
    rewardFailedToken = rewardBasedVideo->OnAdFailedToLoad.Add([this, weak](const std::string& message) {
        InvokeOnMainThread::Action(
            [this, weak, message](const std::any&) {
                if (weak.lock())
                    NotifyRewardAdFailedToLoad(message);
            },
            {});
    });
    rewardedToken = rewardBasedVideo->OnAdRewarded.Add([this, weak](const std::string& type, double amount) {
        InvokeOnMainThread::Action(
            [this, weak, type, amount](const std::any&) {
                if (weak.lock())
                    NotifyRewardAdGranted(type, amount);
            },
            {});
    });
    rewardOpeningToken = rewardBasedVideo->OnAdOpening.Add(OnMain([this] { NotifyRewardAdShown(); }));
    rewardClosedToken = rewardBasedVideo->OnAdClosed.Add(OnMain([this] {
        NotifyRewardAdClosed();
        if (preLoadRewardAds)
            LoadRewardAd();
    }));
}

void AdMobNetworkHandler::DetachRewardHandlers() {
    if (!rewardBasedVideo)
        return;
    rewardBasedVideo->OnAdLoaded.Remove(rewardLoadedToken);
    rewardBasedVideo->OnAdFailedToLoad.Remove(rewardFailedToken);
    rewardBasedVideo->OnAdRewarded.Remove(rewardedToken);
    rewardBasedVideo->OnAdOpening.Remove(rewardOpeningToken);
    rewardBasedVideo->OnAdClosed.Remove(rewardClosedToken);
}

void AdMobNetworkHandler::DoLoadRewardAd() {
    NotifyRewardAdLoading();
    if (rewardBasedVideo)
        rewardBasedVideo->LoadAd(CreateAdRequest(), RewardAdUnitId);
}

void AdMobNetworkHandler::DoShowRewardAd() {
    NotifyRewardAdShowing();
    if (rewardBasedVideo)
        rewardBasedVideo->Show();
}

// Banner reports still queued at this point are dropped by the identity check, as the current view
// is now null.
void AdMobNetworkHandler::DoAdsRemoved() {
    DestroyBanner();
    if (interstitialAd) {
        interstitialAd->Destroy();
        interstitialAd.reset();
    }
    if (rewardAdsEnabled) {
        // Must precede the reset: without the pointer, DetachRewardHandlers returns early and the
        // callbacks would stay registered.
        DetachRewardHandlers();
        rewardBasedVideo.reset();
    }
}

} // namespace Cobaltine
