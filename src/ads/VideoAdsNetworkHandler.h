#pragma once
// The second ad network's handler. Its SDK is not part of this build, so initialization reports
// that the network is not set up and the handler stays uninitialized: every request through the
// base is refused with its not-initialized line. Only the banner height and position answer.
#include "ads/AdNetworkHandler.h"
#include "ads/MobileAdsSettings.h"
#include "engine/Component.h"

#include <string>

namespace Cobaltine {

class VideoAdsNetworkHandler : public AdNetworkHandler {
public:
    explicit VideoAdsNetworkHandler(const MobileAdsSettings& settings);

    std::string LogTag() const override { return MobileAdsSettings::VideoAdsNetworkId; }

    std::string GameId, BannerPlacement, InterstitialPlacement, RewardPlacement;

    // Screen DPI × 50 / 160, rounded to the nearest integer with halves to even.
    static float BannerHeightForDpi(float dpi);

protected:
    void DoInitialize() override;
    void DoLoadBannerAd() override {}
    void DoShowBannerAd() override {}
    void DoHideBannerAd() override {}
    void DoLoadInterstitialAd() override {}
    void DoShowInterstitialAd() override {}
    void DoLoadRewardAd() override {}
    void DoShowRewardAd() override {}
    void DoAdsRemoved() override {}
    void ConsentStatusUpdated() override {}
    float DoGetBannerHeightInPixels() override;
    BannerPosition DoGetBannerPosition() const override;

private:
    const MobileAdsSettings& settings;
};

// The second network's scene listener; it has no behaviour in this build.
class VideoAdsEventListener : public Engine::Component {};

} // namespace Cobaltine
