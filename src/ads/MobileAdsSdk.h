#pragma once
// The first ad network's mobile SDK as the game sees it: started with an app id; banner views,
// interstitials and the single rewarded-video object, each loaded with a request built by
// AdRequestBuilder. The SDK raises its events on threads of its own (SdkEvent); nothing here is
// called back on the main thread.
//
// Which SDK is behind the interface is the composition root's choice (MobileAdsSdk::SetCurrent):
// on the desktop the simulated network of ads/simulated; on a phone a binding of the real SDK.
// Objects are shared: the SDK's own thread keeps a reference while it works on an ad, so a
// Destroy()ed and dropped view never receives work after it is freed.
#include "ads/SdkEvent.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Cobaltine {

enum class SdkAdSize { Banner, MediumRectangle, IABBanner, Leaderboard, SmartBanner };
enum class SdkAdPosition { Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight };

struct AdRequest {
    std::vector<std::string> testDevices;
    std::map<std::string, std::string> extras;
    bool childDirectedSet = false; // tagged for child-directed treatment at all
    bool childDirected = false;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& AddTestDevice(const std::string& id) {
        request.testDevices.push_back(id);
        return *this;
    }
    AdRequestBuilder& AddExtra(const std::string& key, const std::string& value) {
        request.extras[key] = value;
        return *this;
    }
    AdRequestBuilder& TagForChildDirectedTreatment(bool value) {
        request.childDirectedSet = true;
        request.childDirected = value;
        return *this;
    }
    AdRequest Build() const { return request; }

private:
    AdRequest request;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    // Screen pixels of the banner strip.
    virtual float GetHeightInPixels() const = 0;

    SdkEvent<> OnAdLoaded;
    SdkEvent<const std::string& /*message*/> OnAdFailedToLoad;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    SdkEvent<> OnAdLoaded;
    SdkEvent<const std::string& /*message*/> OnAdFailedToLoad;
    SdkEvent<> OnAdOpening;
    SdkEvent<> OnAdClosed;
};

class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& unitId) = 0;
    virtual void Show() = 0;

    SdkEvent<> OnAdLoaded;
    SdkEvent<const std::string& /*message*/> OnAdFailedToLoad;
    SdkEvent<> OnAdOpening;
    SdkEvent<> OnAdClosed;
    SdkEvent<const std::string& /*rewardType*/, double /*amount*/> OnAdRewarded;
};

class MobileAdsSdk {
public:
    virtual ~MobileAdsSdk() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, SdkAdSize size,
                                                         SdkAdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) = 0;
    // The SDK's single rewarded-video object.
    virtual std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() = 0;

    // The SDK the handlers use; none until the composition root sets one. Main thread.
    static MobileAdsSdk* Current();
    static void SetCurrent(MobileAdsSdk* sdk);
};

} // namespace Cobaltine
