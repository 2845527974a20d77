/*
 * Runs a popup's opening and closing as a state machine driven by tween callbacks. Show stores the
 * opener's callback, activates the object and starts the tweens, whose end sets Shown; Hide
 * reports the result, fades out and deactivates the object when the fade ends. If FadeTween gives
 * null, a plain fade's end step runs at once.
 */
#include "ui/popups/Popup.h"

#include "engine/GameObject.h"
#include "engine/gfx/UIImage.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "ui/popups/PopupManager.h"

namespace Cobaltine {

// Reaches 1.08 at 70% of the time, 0.175 s of the default 0.25 s, then settles at 1.
AnimationCurve Popup::DefaultZoomCurve() {
    return AnimationCurve{{0, 0, 0, 2.6f}, {0.7f, 1.08f, 0, 0}, {1, 1, 0, 0}};
}

Engine::UIImage& Popup::AddDimmedBackdrop(Engine::GameObject& popupObject, RgbaColor dim) {
    // Index 0 puts the backdrop before its siblings, so it is drawn beneath them even when they
    // were added first.
    Engine::GameObject& backdrop = popupObject.CreateChild("backdrop", 0);
    auto& rect = backdrop.AddComponent<Engine::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    auto& image = backdrop.AddComponent<Engine::UIImage>();
    image.SetColor(dim);
    image.SetRaycastTarget(true);
    return image;
}

void Popup::Initialize() {
    Object().SetActive(false);
    CG()->SetAlpha(0);
    state = State::Hidden;
}

bool Popup::Show(PopupData inData, PopupClosed closed) {
    if (state != State::Hidden)
        return false;
    callback = std::move(closed);
    state = State::Showing;
    Object().SetActive(true);
    StartShowAnimation();
    OnShowing(inData);
    return true;
}

UIAnimation* Popup::FadeTween(float from, float to, UIAnimation::Style style) {
    UIAnimation* tween = UIAnimation::Alpha(CG(), from, to, animDuration);
    if (tween) {
        tween->style = style;
        tween->startOnFirstFrame = true;
    }
    return tween;
}

void Popup::StartShowAnimation() {
    const bool zoom = animType == AnimType::Zoom && animContainer;
    UIAnimation* fade = FadeTween(0, 1, zoom ? UIAnimation::Style::EaseOut : UIAnimation::Style::Linear);
    if (!zoom) {
        if (fade) {
            fade->OnAnimationFinished().Add([this](Engine::GameObject*) { state = State::Shown; });
            fade->Play();
        } else {
            state = State::Shown;
        }
        return;
    }
    if (fade)
        fade->Play();
    UIAnimation* scaleX = UIAnimation::ScaleX(animContainer, 0, 1, animDuration);
    UIAnimation* scaleY = UIAnimation::ScaleY(animContainer, 0, 1, animDuration);
    for (UIAnimation* scale : {scaleX, scaleY}) {
        scale->style = UIAnimation::Style::Custom;
        scale->animationCurve = animCurve;
        scale->startOnFirstFrame = true;
    }
    // Both scale tweens last equally long, so one of them is enough to report the end.
    scaleY->OnAnimationFinished().Add([this](Engine::GameObject*) { state = State::Shown; });
    scaleX->Play();
    scaleY->Play();
}

void Popup::Hide(bool cancelled, PopupData outData) {
    if (state == State::Hidden || state == State::Hidding)
        return;
    // Stops the unfinished show tweens on both objects; their end handler would otherwise set
    // Shown while the popup is hiding.
    if (state == State::Showing) {
        UIAnimation::DestroyAllAnimations(Object());
        if (animContainer)
            UIAnimation::DestroyAllAnimations(animContainer->Object());
    }
    // Set before the callback runs, so a Hide from inside it returns at once and a Show of this
    // same popup is refused.
    state = State::Hidding;
    if (callback)
        callback(cancelled, outData);
    if (UIAnimation* fade = FadeTween(1, 0, UIAnimation::Style::EaseOut)) {
        fade->OnAnimationFinished().Add([this](Engine::GameObject*) {
            state = State::Hidden;
            Object().SetActive(false);
        });
        fade->Play();
    } else {
        state = State::Hidden;
        Object().SetActive(false);
    }
    OnHiding(cancelled);
}

void Popup::HideWithAction(const std::string& action) {
    Hide(false, PopupData{action});
}

// Without a manager there is no list to update, so its instance is asked for only when it exists.
void Popup::OnHiding(bool /*cancelled*/) {
    if (PopupManager::Exists())
        PopupManager::Instance()->OnPopupHiding(*this);
}

} // namespace Cobaltine
