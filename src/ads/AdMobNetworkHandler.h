#pragma once
// The first ad network's handler, over the MobileAdsSdk interface. Ids come from the remote ad
// configuration holder (remoteAds) when the handler is constructed; the banner's look, the test
// devices and the child-directed flag from the ads settings.
//
// Threads: the SDK raises its events on its own threads. Each event is posted to
// InvokeOnMainThread and handled there; the posted work holds only a weak reference to this
// handler (and the identity of the SDK object that raised it), so work that arrives after the
// handler or that SDK object is gone does nothing. All state is touched on the main thread only.
#include "ads/AdNetworkHandler.h"
#include "ads/MobileAdsSdk.h"
#include "ads/MobileAdsSettings.h"

#include <memory>
#include <string>

namespace Cobaltine {

class AdMobNetworkHandler : public AdNetworkHandler {
public:
    // sdk may be null (no SDK in this build): initialization then fails with an error line.
    AdMobNetworkHandler(MobileAdsSdk* sdk, const MobileAdsSettings& settings);
    ~AdMobNetworkHandler() override;

    std::string LogTag() const override { return "AdMob"; }

    std::string AppId, BannerAdUnitId, InterstitialAdUnitId, RewardAdUnitId;

    static SdkAdSize ToSdkSize(MobileAdsSettings::BannerSize size);
    static SdkAdPosition ToSdkPosition(BannerPosition position);
    // The request every load sends (a new one each time, so a consent change applies next load).
    AdRequest CreateAdRequest() const;

protected:
    void DoInitialize() override;
    void DoLoadBannerAd() override;
    void DoShowBannerAd() override;
    void DoHideBannerAd() override;
    void DoLoadInterstitialAd() override;
    void DoShowInterstitialAd() override;
    void DoLoadRewardAd() override;
    void DoShowRewardAd() override;
    void DoAdsRemoved() override;
    void ConsentStatusUpdated() override {}
    float DoGetBannerHeightInPixels() override;
    BannerPosition DoGetBannerPosition() const override;

private:
    void CreateBanner();
    void DestroyBanner();
    void AttachRewardHandlers();
    void DetachRewardHandlers();
    // Wraps main-thread work so it runs only while this handler lives.
    std::function<void()> OnMain(std::function<void()> work);

    void OnBannerLoaded(const BannerView* view);
    void OnBannerFailed(const BannerView* view, const std::string& message);

    MobileAdsSdk* sdk;
    const MobileAdsSettings& settings;
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<InterstitialAd> interstitialAd;
    std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo;
    SdkEvent<>::Token rewardLoadedToken = 0, rewardOpeningToken = 0, rewardClosedToken = 0;
    SdkEvent<const std::string&>::Token rewardFailedToken = 0;
    SdkEvent<const std::string&, double>::Token rewardedToken = 0;
    bool showBannerAd = false;
    float bannerHeight = 0;
    // Expires with the handler; posted work checks it on the main thread.
    std::shared_ptr<char> alive = std::make_shared<char>(0);
};

} // namespace Cobaltine
