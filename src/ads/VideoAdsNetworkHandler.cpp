/*
 * Supplies the second network's ids and banner geometry. The constructor copies the ids once from
 * the remoteAds instance, if there is one, so later changes there are not picked up.
 * Initialization only logs.
 */
#include "ads/VideoAdsNetworkHandler.h"

#include "boot/remoteAds.h"
#include "engine/ui/Display.h"

#include <cfenv>
#include <cmath>

namespace Cobaltine {

VideoAdsNetworkHandler::VideoAdsNetworkHandler(const MobileAdsSettings& settings) : settings(settings) {
    if (remoteAds* ids = remoteAds::instance) {
        GameId = ids->videoid;
        BannerPlacement = ids->videobanner;
        InterstitialPlacement = ids->videointer;
        RewardPlacement = ids->videoreward;
    }
}

void VideoAdsNetworkHandler::DoInitialize() {
    Log("Initializing " + LogTag() + ", Game Id: " + GameId);
    LogError(LogTag() + " has not been set up in the ads settings, its ads will not be requested");
}

// Scales a height of 50 units at 160 dpi to pixels: 320 dpi gives 100. Halves go to the even
// neighbour, so 168 dpi gives 52.5 and returns 52.
float VideoAdsNetworkHandler::BannerHeightForDpi(float dpi) {
    // std::nearbyint rounds in the current rounding mode, which is to-nearest-even by default.
    return static_cast<float>(std::nearbyint(static_cast<double>(dpi) * 50.0 / 160.0));
}

float VideoAdsNetworkHandler::DoGetBannerHeightInPixels() {
    return BannerHeightForDpi(Engine::Display::Dpi());
}

BannerPosition VideoAdsNetworkHandler::DoGetBannerPosition() const {
    return settings.videoAdsConfig.GetBannerPosition();
}

} // namespace Cobaltine
