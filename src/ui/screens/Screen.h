#pragma once
// Base of every full screen. A screen exists in the scene from the start and is only shown and
// hidden, never created or destroyed by navigation; its visibility is its group fader alone (alpha,
// interactable, blocks pointer input), never its object's active flag.
//
// Show and Hide run the configured transition: at once, a fade of the group alpha, or a swipe of the
// rect's anchored x by its width (forward: enter from the right, leave to the left; back: the
// reverse). Transitions are not serialised: a new one restarts the tweens it needs, and a hide that
// is overtaken by a later show never hides the screen when it finishes.
//
// Subclasses override Initialize (called once by the ScreenManager at start-up), OnShowing and
// OnHiding; those that override OnFirstFrame or OnUpdate call the base versions first.
#include "ui/screens/AdjustRectForSafeArea.h"
#include "ui/screens/TransitionInfo.h"

#include <string>

namespace Cobaltine {

class Screen : public AdjustRectForSafeArea {
public:
    // --- configuration ---
    std::string id;
    TransitionInfo showTransition;
    TransitionInfo hideTransition;
    // A screen shown inside another one (a tab of the home screen) leaves the banner as the
    // enclosing screen set it, instead of hiding it for want of adjustForBannerAd.
    bool leavesBannerAlone = false;

    const std::string& Id() const { return id; }

    virtual void Initialize() {}
    // back: the step goes back (swipes reversed). immediate: the end state at once (an animated
    // transition still runs its tween, with duration 0).
    virtual void Show(bool back, bool immediate);
    virtual void Hide(bool back, bool immediate);
    virtual void OnShowing() {}
    virtual void OnHiding() {}

    // What SetVisibility last set: true while shown or animating out.
    bool IsVisible() const { return visible; }

    // The banner follows the last screen shown: shown for a screen with adjustForBannerAd, hidden
    // for the others, when banner ads are enabled. A screen shown before the ads manager is
    // initialized decides when it reports OnInitialized, unless the screen is hidden first.
    void OnAdManagerInitialized();
    void SetBannerVisibility();
    bool WaitsForAdManager() const { return adsInitializedToken != 0; }

protected:
    // The banner step of the ad placements, run after every transition starts. Without an ads
    // manager in the scene nothing happens.
    virtual void UpdateBannerAd(bool showing);

private:
    void Transition(TransitionInfo& info, bool back, bool immediate, bool show);
    void SetVisibility(bool visible);
    // Styles a transition tween from its info, hides the screen at its end when hiding, and plays it.
    void Start(UIAnimation& tween, const TransitionInfo& info, bool show);
    void Fade(const TransitionInfo& info, float duration, bool show);
    void Swipe(const TransitionInfo& info, float duration, bool back, bool show);
    // Ends a running tween of the other kind of transition, so two transitions never fight over
    // the screen: a fade stops a swipe (and puts the screen back at x 0), a swipe stops a fade.
    void StopOtherTransition(TransitionInfo::Type starting);
    // A finish callback that hides the screen, unless a later transition has started by then.
    void HideWhenFinished(UIAnimation& tween);

    bool visible = true;
    uint64_t adsInitializedToken = 0; // subscribed to the ads manager's OnInitialized
    // Counts transitions; a hide's finish callback acts only if none started after it.
    uint64_t transitionSerial = 0;
};

} // namespace Cobaltine
