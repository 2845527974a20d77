#pragma once
// A simulated ad network behind the MobileAdsSdk interface, for the desktop (no ad network serves
// one) and for tests. Its ads are house ads of this game. It answers loads after a random latency,
// fills at the configured rate and fails with the configured codes, on a thread of its own
// (SimulatedAdThread), where it raises every SDK event, as a real SDK does.
//
// Showing: banner views and full-screen ads appear on the attached SimulatedAdDisplay (main
// thread). A full-screen ad ends when the display reports it closed (ReportFullScreenClosed), or,
// with no display attached, after a random viewing time on the network's thread. A rewarded ad
// reports its reward only when it was watched to the end, once, just before it reports closed.
//
// Threads: the SDK objects' Show/Hide/Destroy and the display calls are main-thread calls; LoadAd
// may come from any thread. The network outlives nothing: objects keep only a weak reference to
// it, and a load after the network is gone is dropped.
#include "ads/MobileAdsSdk.h"
#include "ads/simulated/SimulatedAdConfig.h"
#include "ads/simulated/SimulatedAdDisplay.h"
#include "ads/simulated/SimulatedAdThread.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace Cobaltine {

class SimulatedAdNetwork : public MobileAdsSdk {
public:
    explicit SimulatedAdNetwork(SimulatedAdConfig config = {});
    ~SimulatedAdNetwork() override;

    void Initialize(const std::string& appId) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, SdkAdSize size,
                                                 SdkAdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) override;
    std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() override;

    // With SimulatedAdConfig::sceneTime, the network's clock (main thread, once per frame, by the
    // overlay): returns once every report due by then has been raised.
    void AdvanceTo(double sceneSeconds);

    // Main thread. The display must outlive its attachment (detach with null).
    void SetDisplay(SimulatedAdDisplay* display);
    SimulatedAdDisplay* Display() const { return core->display; }
    // Main thread: the full-screen ad adId was closed, watched to the end or not.
    void ReportFullScreenClosed(uint64_t adId, bool watchedToEnd);

    const SimulatedAdConfig& Config() const { return config; }
    // The app id given to Initialize, and the last request a load carried (any thread).
    std::string InitializedAppId() const;
    AdRequest LastRequest() const;
    int LoadRequests() const { return core->loadRequests.load(); }
    // Jobs of the network's thread waiting or running.
    size_t PendingJobs() const { return core->thread.Pending(); }

    // Banner height in screen pixels for a size (dp scaled by the display's DPI, at least 160 dpi).
    static float BannerHeightPixels(SdkAdSize size);
    static std::string FailureMessage(int code);

    // Shared with the SDK objects (internal).
    struct Core {
        explicit Core(SimulatedAdConfig c) : config(std::move(c)), random(config.seed) {}
        SimulatedAdConfig config;
        SimulatedAdThread thread;
        mutable std::mutex mutex; // guards random, lastRequest, appId, nextAdId
        std::mt19937 random;
        AdRequest lastRequest;
        std::string appId;
        uint64_t nextAdId = 1;
        std::atomic<int> loadRequests{0};
        // Main thread only: the attached display and the full-screen ads it shows now.
        SimulatedAdDisplay* display = nullptr;
        std::map<uint64_t, std::weak_ptr<class SimulatedFullScreenAd>> presented;

        struct LoadOutcome {
            double latency;
            bool filled;
            int code;
        };
        LoadOutcome DrawLoad(const AdRequest& request);
        double DrawUniform(double lo, double hi);
        bool DrawChance(double p);
        uint64_t NewAdId();
        SimulatedAdThread::Clock::time_point After(double seconds) const;
    };

private:
    SimulatedAdConfig config;
    std::shared_ptr<Core> core;
    std::shared_ptr<RewardBasedVideoAd> rewarded;
};

} // namespace Cobaltine
