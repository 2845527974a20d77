/*
 * Runs a screen's transitions and keeps the ad banner in step with them. Show and Hide follow the
 * same path: Transition sets the visibility and starts a tween if the info asks for one, then the
 * banner is updated, then the subclass hook runs, which may be before the tween has ended. An
 * animated hide is completed later by the tween's finish callback, and transitionSerial tells that
 * callback whether it is still current.
 */
#include "ui/screens/Screen.h"

#include "ads/MobileAdsManager.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Cobaltine {

void Screen::Show(bool back, bool immediate) {
    Transition(showTransition, back, immediate, true);
    UpdateBannerAd(true);
    OnShowing();
}

void Screen::Hide(bool back, bool immediate) {
    Transition(hideTransition, back, immediate, false);
    UpdateBannerAd(false);
    OnHiding();
}

void Screen::UpdateBannerAd(bool showing) {
    MobileAdsManager* ads = MobileAdsManager::HasInstance() ? MobileAdsManager::Instance() : nullptr;
    if (!ads || leavesBannerAlone)
        return;
    if (showing) {
        // With an initialized manager the banner is set at once. Before that a single subscription
        // waits for it, and the token test keeps a second Show from adding another.
        if (ads->IsInitialized())
            SetBannerVisibility();
        else if (!adsInitializedToken)
            adsInitializedToken = ads->OnInitialized.Add(AliveGuarded([this] { OnAdManagerInitialized(); }));
    } else if (!ads->IsInitialized() && adsInitializedToken) {
        ads->OnInitialized.Remove(adsInitializedToken);
        adsInitializedToken = 0;
    }
}

void Screen::OnAdManagerInitialized() {
    if (MobileAdsManager::HasInstance() && adsInitializedToken)
        MobileAdsManager::Instance()->OnInitialized.Remove(adsInitializedToken);
    adsInitializedToken = 0;
    SetBannerVisibility();
}

void Screen::SetBannerVisibility() {
    MobileAdsManager* ads = MobileAdsManager::HasInstance() ? MobileAdsManager::Instance() : nullptr;
    if (!ads || !ads->AreBannerAdsEnabled())
        return;
    if (adjustForBannerAd)
        ads->ShowBannerAd();
    else
        ads->HideBannerAd();
}

void Screen::Transition(TransitionInfo& info, bool back, bool immediate, bool show) {
    // Counted before anything else, so the finish callback of an earlier hide is already out of
    // date when this transition starts.
    ++transitionSerial;
    if (!info.animate) {
        SetVisibility(show);
    } else {
        // Needed for a hide as well: the screen has to stay visible while it animates out.
        SetVisibility(true);
        const float duration = immediate ? 0 : info.animationDuration;
        StopOtherTransition(info.animationType);
        if (info.animationType == TransitionInfo::Type::Swipe)
            Swipe(info, duration, back, show);
        else
            Fade(info, duration, show);
        // An immediate hide does not wait for the finish callback of its zero-length tween:
        // IsVisible is already false when Hide returns.
        if (immediate && !show)
            SetVisibility(false);
    }
    info.onTransition.Invoke();
}

void Screen::SetVisibility(bool v) {
    visible = v;
    Engine::CanvasGroup* group = CG();
    group->SetAlpha(v ? 1 : 0);
    group->SetInteractable(v);
    group->SetBlocksRaycasts(v);
}

void Screen::HideWhenFinished(UIAnimation& tween) {
    const uint64_t serial = transitionSerial;
    // The serial is captured by value. If a hide is transition 5 and a show then starts transition
    // 6, the hide's callback compares 5 with 6 and leaves the screen visible.
    tween.SetOnAnimationFinished([this, serial](Engine::GameObject*) {
        if (serial == transitionSerial)
            SetVisibility(false);
    });
}

void Screen::Start(UIAnimation& tween, const TransitionInfo& info, bool show) {
    tween.style = info.animationStyle;
    tween.animationCurve = info.animationCurve;
    tween.startOnFirstFrame = true;
    if (show)
        tween.SetOnAnimationFinished(nullptr);
    else
        HideWhenFinished(tween);
    tween.Play();
}

void Screen::Fade(const TransitionInfo& info, float duration, bool show) {
    UIAnimation* tween = UIAnimation::Alpha(CG(), show ? 0.0f : 1.0f, show ? 1.0f : 0.0f, duration);
    if (!tween)
        return;
    Start(*tween, info, show);
}

void Screen::Swipe(const TransitionInfo& info, float duration, bool back, bool show) {
    Engine::RectTransform* rect = RectT();
    if (!rect) {
        // The tween refuses with its own message; the visibility above still holds.
        UIAnimation::GetOrAdd(Object(), UIAnimation::Type::PositionX).Play();
        return;
    }
    // With a width of 1080, a forward show runs from 1080 to 0 and a forward hide from 0 to -1080;
    // going back, a show runs from -1080 to 0 and a hide from 0 to 1080.
    const float w = rect->Width();
    float from = 0, to = 0;
    if (show)
        from = back ? -w : w;
    else
        to = back ? w : -w;
    UIAnimation* tween = UIAnimation::PositionX(rect, from, to, duration);
    if (!tween)
        return;
    Start(*tween, info, show);
}

void Screen::StopOtherTransition(TransitionInfo::Type starting) {
    const bool swiping = starting == TransitionInfo::Type::Swipe;
    UIAnimation* other = UIAnimation::GetAnimation(Object(), swiping ? UIAnimation::Type::Alpha
                                                                     : UIAnimation::Type::PositionX);
    if (other && !other->IsDestroyed() && other->IsPlaying()) {
        other->Stop();
        other->SetOnAnimationFinished(nullptr);
    }
    if (!swiping)
        if (Engine::RectTransform* rect = RectT()) {
            // A finished swipe out leaves the rect a full width to the side, and a fade changes
            // alpha alone, so without this reset the screen would fade in out of view.
            const Vec2 p = rect->AnchoredPosition();
            if (p.x != 0)
                rect->SetAnchoredPosition({0, p.y});
        }
}

} // namespace Cobaltine
