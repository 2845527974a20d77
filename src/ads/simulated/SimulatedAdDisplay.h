#pragma once
// Where the simulated network shows its ads: implemented by the on-screen overlay of the game
// (SimulatedAdOverlay), or by nothing in tests that need no pixels. Every call is made on the main
// thread, inside the main-thread calls of the SDK objects (Show, Hide, Destroy).
//
// The display tells the network how a full-screen ad ended through
// SimulatedAdNetwork::ReportFullScreenClosed(adId, watchedToEnd), on the main thread.
#include "ads/MobileAdsSdk.h"

#include <cstdint>

namespace Cobaltine {

class SimulatedAdDisplay {
public:
    enum class FullScreenKind { Interstitial, Rewarded };
    virtual ~SimulatedAdDisplay() = default;
    virtual void ShowBanner(uint64_t adId, SdkAdSize size, SdkAdPosition position, float heightPixels) = 0;
    virtual void HideBanner(uint64_t adId) = 0;
    virtual void PresentFullScreen(uint64_t adId, FullScreenKind kind) = 0;
};

} // namespace Cobaltine
