#pragma once
// How the simulated ad network behaves. Every random choice (latency, fill, failure code, whether a
// viewer watches to the end) is drawn from one generator seeded with `seed` at the moment the
// request is made, on the requesting thread, so the same requests in the same order give the same
// outcomes whatever the threads do.
#include <cstdint>
#include <vector>

namespace Cobaltine {

struct SimulatedAdConfig {
    uint32_t seed = 1;
    // Delays are counted in scene time, which the overlay advances every frame (AdvanceTo), rather
    // than in real time: headless runs with a fixed clock then see every report on the same frame.
    bool sceneTime = false;
    // Seconds between a load request and its answer, uniform in [min, max].
    double minLatencySeconds = 0.2;
    double maxLatencySeconds = 0.8;
    // Seconds between a show request and the opening report.
    double openLatencySeconds = 0.05;
    // Chance that a load fills; the others fail with a code drawn from failureCodes.
    double fillRate = 1.0;
    // Error codes of failed loads: 0 internal error, 1 invalid request, 2 network error, 3 no fill;
    // any other code fails with an empty message.
    std::vector<int> failureCodes = {3};

    // Full-screen ads with no display attached are closed by the network itself after a viewing
    // time uniform in [minViewSeconds, maxViewSeconds]; the viewer watches a rewarded ad to the end
    // with chance watchToEndRate (only then is the reward reported).
    double minViewSeconds = 0.5;
    double maxViewSeconds = 1.0;
    double watchToEndRate = 1.0;

    // What the on-screen ads take: the interstitial's close button appears after
    // interstitialCloseDelaySeconds; the rewarded ad plays for rewardedPlaySeconds.
    double interstitialCloseDelaySeconds = 3.0;
    double rewardedPlaySeconds = 5.0;

    // The reward every watched ad reports (the game gives its own configured amount).
    const char* rewardType = "coins";
    double rewardAmount = 10.0;
};

} // namespace Cobaltine
