/*
 * Plays the SDK's side of banner and full-screen ads. A load draws its outcome from the network's
 * core at once and answers later, through a job on the network's thread. The core is held weakly,
 * so requests made after it has gone do nothing, while each job holds its ad by shared pointer and
 * checks destroyed when it runs. A full-screen ad goes from Load to Present to a close, which
 * comes from the display through Closed or, with no display, from Present itself.
 */
#include "ads/simulated/SimulatedAds.h"

#include <algorithm>

namespace Cobaltine {

// --- banner ---

SimulatedBannerView::SimulatedBannerView(std::weak_ptr<SimulatedAdNetwork::Core> core, SdkAdSize size,
                                         SdkAdPosition position)
    : core(std::move(core)), size(size), position(position) {
    if (auto c = this->core.lock())
        adId = c->NewAdId();
}

void SimulatedBannerView::LoadAd(const AdRequest& request) {
    auto c = core.lock();
    if (!c || destroyed)
        return;
    const auto outcome = c->DrawLoad(request);
    std::shared_ptr<SimulatedBannerView> self = shared_from_this();
    c->thread.Schedule(c->After(outcome.latency), [self, outcome] {
        if (self->destroyed)
            return;
        if (outcome.filled) {
            self->loaded = true;
            self->OnAdLoaded.Raise();
        } else {
            self->OnAdFailedToLoad.Raise(SimulatedAdNetwork::FailureMessage(outcome.code));
        }
    });
}

// A Show that comes before the load has answered is dropped, not remembered; the caller has to
// call again after OnAdLoaded.
void SimulatedBannerView::Show() {
    auto c = core.lock();
    if (!c || destroyed || !loaded)
        return;
    visible = true;
    if (c->display)
        c->display->ShowBanner(adId, size, position, GetHeightInPixels());
}

void SimulatedBannerView::Hide() {
    auto c = core.lock();
    if (!c || destroyed)
        return;
    if (visible && c->display)
        c->display->HideBanner(adId);
    visible = false;
}

void SimulatedBannerView::Destroy() {
    // Hide must come first: it returns early once destroyed is set, and the banner would stay on
    // the display.
    Hide();
    destroyed = true;
}

float SimulatedBannerView::GetHeightInPixels() const {
    return SimulatedAdNetwork::BannerHeightPixels(size);
}

// --- full-screen ads ---

SimulatedFullScreenAd::SimulatedFullScreenAd(std::weak_ptr<SimulatedAdNetwork::Core> core, Kind kind)
    : core(std::move(core)), kind(kind) {}

SimulatedAdThread::Clock::time_point SimulatedFullScreenAd::NextDue(SimulatedAdNetwork::Core& c,
                                                                    double seconds) {
    // A due time never goes back behind the one before it. If After gives 10.2 while lastDue is
    // 10.5, the job gets 10.5, and the thread's rule for ties runs it second. So a quick close
    // cannot overtake the opening.
    std::lock_guard lock(dueMutex);
    lastDue = std::max(lastDue, c.After(seconds));
    return lastDue;
}

void SimulatedFullScreenAd::Load(const AdRequest& request) {
    auto c = core.lock();
    if (!c || destroyed)
        return;
    const auto outcome = c->DrawLoad(request);
    auto self = shared_from_this();
    c->thread.Schedule(NextDue(*c, outcome.latency), [self, outcome] {
        if (self->destroyed)
            return;
        if (outcome.filled) {
            self->loaded = true;
            self->RaiseLoaded();
        } else {
            self->RaiseFailed(SimulatedAdNetwork::FailureMessage(outcome.code));
        }
    });
}

void SimulatedFullScreenAd::Present() {
    auto c = core.lock();
    // The exchange comes last in the test, so a call refused for another reason keeps the load;
    // one that passes uses it up, and the next showing needs a new Load.
    if (!c || destroyed || showing || !loaded.exchange(false))
        return; // as a real SDK: showing an ad that is not loaded does nothing
    showing = true;
    adId = c->NewAdId(); // every showing is a new ad on screen
    auto self = shared_from_this();
    c->thread.Schedule(NextDue(*c, c->config.openLatencySeconds), [self] {
        if (!self->destroyed)
            self->RaiseOpening();
    });
    if (c->display) {
        // Registered before the display is told, so the id can already be looked up during that
        // call.
        c->presented[adId] = self;
        c->display->PresentFullScreen(adId, kind);
        return;
    }
    // Nobody looks: the network closes the ad itself after a viewing time.
    const double view = c->DrawUniform(c->config.minViewSeconds, c->config.maxViewSeconds);
    const bool watched = kind == Kind::Rewarded && c->DrawChance(c->config.watchToEndRate);
    // The viewing time counts from the opening: 0.5 s of latency and a view of 5 s put the close
    // 5.5 s from now.
    ScheduleClose(*c, c->config.openLatencySeconds + view, watched);
}

void SimulatedFullScreenAd::Closed(bool watchedToEnd) {
    auto c = core.lock();
    if (!c)
        return;
    ScheduleClose(*c, 0, kind == Kind::Rewarded && watchedToEnd);
}

void SimulatedFullScreenAd::ScheduleClose(SimulatedAdNetwork::Core& c, double afterSeconds,
                                          bool watchedToEnd) {
    auto self = shared_from_this();
    // Copied now, so the job needs nothing from the core when it runs.
    const std::string type = c.config.rewardType;
    const double amount = c.config.rewardAmount;
    c.thread.Schedule(NextDue(c, afterSeconds), [self, watchedToEnd, type, amount] {
        // Cleared before the events, so a handler that loads and presents again is not refused as
        // still showing. The reward is raised before the close.
        self->showing = false;
        if (self->destroyed)
            return;
        if (watchedToEnd)
            self->RaiseRewarded(type, amount);
        self->RaiseClosed();
    });
}

} // namespace Cobaltine
