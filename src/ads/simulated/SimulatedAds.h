#pragma once
// The SDK objects of the simulated network: a banner view, an interstitial and the rewarded
// video. Internal to ads/simulated; the game sees them as the MobileAdsSdk interface's objects.
//
// Each object's own state (loaded, showing, destroyed) is atomic or under its lock: LoadAd's answer
// is written on the network's thread while Show and Destroy come from the main thread.
#include "ads/MobileAdsSdk.h"
#include "ads/simulated/SimulatedAdNetwork.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace Cobaltine {

class SimulatedBannerView : public BannerView, public std::enable_shared_from_this<SimulatedBannerView> {
public:
    SimulatedBannerView(std::weak_ptr<SimulatedAdNetwork::Core> core, SdkAdSize size, SdkAdPosition position);
    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    float GetHeightInPixels() const override;

    uint64_t AdId() const { return adId; }
    bool Visible() const { return visible; }

private:
    std::weak_ptr<SimulatedAdNetwork::Core> core;
    uint64_t adId = 0;
    SdkAdSize size;
    SdkAdPosition position;
    std::atomic<bool> loaded{false}, destroyed{false};
    bool visible = false; // main thread
};

// The load, show and close sequence shared by the interstitial and the rewarded video.
class SimulatedFullScreenAd : public std::enable_shared_from_this<SimulatedFullScreenAd> {
public:
    using Kind = SimulatedAdDisplay::FullScreenKind;
    SimulatedFullScreenAd(std::weak_ptr<SimulatedAdNetwork::Core> core, Kind kind);
    virtual ~SimulatedFullScreenAd() = default;

    void Load(const AdRequest& request);
    void Present();
    // Main thread: the display closed the ad.
    void Closed(bool watchedToEnd);
    void MarkDestroyed() { destroyed = true; }
    uint64_t AdId() const { return adId; }

protected:
    virtual void RaiseLoaded() = 0;
    virtual void RaiseFailed(const std::string& message) = 0;
    virtual void RaiseOpening() = 0;
    virtual void RaiseClosed() = 0;
    virtual void RaiseRewarded(const std::string& type, double amount) = 0;

private:
    // Keeps this ad's jobs in the order they were scheduled.
    SimulatedAdThread::Clock::time_point NextDue(SimulatedAdNetwork::Core& c, double seconds);
    void ScheduleClose(SimulatedAdNetwork::Core& c, double afterSeconds, bool watchedToEnd);

    std::weak_ptr<SimulatedAdNetwork::Core> core;
    Kind kind;
    uint64_t adId = 0;
    std::atomic<bool> loaded{false}, showing{false}, destroyed{false};
    std::mutex dueMutex;
    SimulatedAdThread::Clock::time_point lastDue{};
};

class SimulatedInterstitialAd : public InterstitialAd, public SimulatedFullScreenAd {
public:
    explicit SimulatedInterstitialAd(std::weak_ptr<SimulatedAdNetwork::Core> core)
        : SimulatedFullScreenAd(std::move(core), Kind::Interstitial) {}
    void LoadAd(const AdRequest& request) override { Load(request); }
    void Show() override { Present(); }
    void Destroy() override { MarkDestroyed(); }

protected:
    void RaiseLoaded() override { OnAdLoaded.Raise(); }
    void RaiseFailed(const std::string& message) override { OnAdFailedToLoad.Raise(message); }
    void RaiseOpening() override { OnAdOpening.Raise(); }
    void RaiseClosed() override { OnAdClosed.Raise(); }
    void RaiseRewarded(const std::string&, double) override {}
};

class SimulatedRewardedVideo : public RewardBasedVideoAd, public SimulatedFullScreenAd {
public:
    explicit SimulatedRewardedVideo(std::weak_ptr<SimulatedAdNetwork::Core> core)
        : SimulatedFullScreenAd(std::move(core), Kind::Rewarded) {}
    void LoadAd(const AdRequest& request, const std::string&) override { Load(request); }
    void Show() override { Present(); }

protected:
    void RaiseLoaded() override { OnAdLoaded.Raise(); }
    void RaiseFailed(const std::string& message) override { OnAdFailedToLoad.Raise(message); }
    void RaiseOpening() override { OnAdOpening.Raise(); }
    void RaiseClosed() override { OnAdClosed.Raise(); }
    void RaiseRewarded(const std::string& type, double amount) override { OnAdRewarded.Raise(type, amount); }
};

} // namespace Cobaltine
