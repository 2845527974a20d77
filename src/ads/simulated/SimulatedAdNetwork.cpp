/*
 * Creates the ad objects the game uses and makes the random draws that decide how they behave. The
 * objects are built on one Core, which holds the generator, the job thread, the attached display
 * and the full-screen ads now on show. A load draws its outcome through DrawLoad and turns the
 * latency into a due time with After. The display's closing report comes back through
 * ReportFullScreenClosed, which finds the ad by its id.
 */
#include "ads/simulated/SimulatedAdNetwork.h"

#include "ads/simulated/SimulatedAds.h"
#include "engine/ui/Display.h"

#include <algorithm>
#include <cmath>

namespace Cobaltine {

// The failure code is drawn even for a load that fills, so the fill result does not change how far
// the generator moves.
SimulatedAdNetwork::Core::LoadOutcome SimulatedAdNetwork::Core::DrawLoad(const AdRequest& request) {
    std::lock_guard lock(mutex);
    lastRequest = request;
    ++loadRequests;
    LoadOutcome o;
    // The distribution needs its lower bound not above its upper one, so a reversed pair such as
    // 0.8 and 0.2 gives exactly 0.8.
    o.latency = std::uniform_real_distribution<double>(
        config.minLatencySeconds, std::max(config.minLatencySeconds, config.maxLatencySeconds))(random);
    // The draw lies in [0, 1), so with the strict comparison a rate of 1 always fills and a rate
    // of 0 never does.
    o.filled = std::uniform_real_distribution<double>(0.0, 1.0)(random) < config.fillRate;
    o.code = 3;
    if (!config.failureCodes.empty()) {
        std::uniform_int_distribution<size_t> pick(0, config.failureCodes.size() - 1);
        o.code = config.failureCodes[pick(random)];
    }
    return o;
}

double SimulatedAdNetwork::Core::DrawUniform(double lo, double hi) {
    std::lock_guard lock(mutex);
    return std::uniform_real_distribution<double>(lo, std::max(lo, hi))(random);
}

bool SimulatedAdNetwork::Core::DrawChance(double p) {
    std::lock_guard lock(mutex);
    return std::uniform_real_distribution<double>(0.0, 1.0)(random) < p;
}

// Ids start at 1, so the 0 an overlay starts with matches no ad.
uint64_t SimulatedAdNetwork::Core::NewAdId() {
    std::lock_guard lock(mutex);
    return nextAdId++;
}

SimulatedAdThread::Clock::time_point SimulatedAdNetwork::Core::After(double seconds) const {
    return thread.Now() + std::chrono::duration_cast<SimulatedAdThread::Clock::duration>(
                              std::chrono::duration<double>(seconds));
}

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdConfig config)
    : config(config), core(std::make_shared<Core>(config)) {
    if (config.sceneTime)
        core->thread.UseVirtualTime();
}

void SimulatedAdNetwork::AdvanceTo(double sceneSeconds) {
    core->thread.AdvanceTo(sceneSeconds);
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    core->thread.Stop();
}

void SimulatedAdNetwork::Initialize(const std::string& appId) {
    std::lock_guard lock(core->mutex);
    core->appId = appId;
}

std::string SimulatedAdNetwork::InitializedAppId() const {
    std::lock_guard lock(core->mutex);
    return core->appId;
}

AdRequest SimulatedAdNetwork::LastRequest() const {
    std::lock_guard lock(core->mutex);
    return core->lastRequest;
}

std::shared_ptr<BannerView> SimulatedAdNetwork::CreateBannerView(const std::string&, SdkAdSize size,
                                                                 SdkAdPosition position) {
    return std::make_shared<SimulatedBannerView>(core, size, position);
}

std::shared_ptr<InterstitialAd> SimulatedAdNetwork::CreateInterstitialAd(const std::string&) {
    return std::make_shared<SimulatedInterstitialAd>(core);
}

std::shared_ptr<RewardBasedVideoAd> SimulatedAdNetwork::RewardBasedVideo() {
    if (!rewarded)
        rewarded = std::make_shared<SimulatedRewardedVideo>(core);
    return rewarded;
}

void SimulatedAdNetwork::SetDisplay(SimulatedAdDisplay* d) {
    core->display = d;
}

void SimulatedAdNetwork::ReportFullScreenClosed(uint64_t adId, bool watchedToEnd) {
    auto it = core->presented.find(adId);
    if (it == core->presented.end())
        return; // closed twice, or never shown: nothing to report
    auto ad = it->second.lock();
    // Erased before Closed runs, so a second report for the same id finds no entry.
    core->presented.erase(it);
    if (ad)
        ad->Closed(watchedToEnd);
}

float SimulatedAdNetwork::BannerHeightPixels(SdkAdSize size) {
    float dp = 50;
    switch (size) {
    case SdkAdSize::Banner:
        dp = 50;
        break;
    case SdkAdSize::MediumRectangle:
        dp = 250;
        break;
    case SdkAdSize::IABBanner:
        dp = 60;
        break;
    case SdkAdSize::Leaderboard:
        dp = 90;
        break;
    case SdkAdSize::SmartBanner:
        // The limit is in raw pixels: a height of 1440 still gives 50 dp, 1441 gives 90.
        dp = Engine::Display::Height() > 720 * 2 ? 90.0f : 50.0f;
        break;
    }
    // A 96 dpi monitor counts as 160, so a 50 dp banner is 50 pixels there and 100 at 320 dpi.
    const float dpi = std::max(160.0f, Engine::Display::Dpi());
    return std::round(dp * dpi / 160.0f);
}

std::string SimulatedAdNetwork::FailureMessage(int code) {
    switch (code) {
    case 0:
        return "Internal error";
    case 1:
        return "Invalid request";
    case 2:
        return "Network Error";
    case 3:
        return "No fill";
    default:
        return "";
    }
}

} // namespace Cobaltine
