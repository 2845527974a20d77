#pragma once
// Base of every dialog above the screens. A popup object exists in the scene from the start (a
// child of the popup canvas, stretched over it) and is registered with the PopupManager under an id;
// hidden, its object is inactive and its group fader at alpha 0.
//
// Life cycle: Hidden -> Showing (Show) -> Shown (the show animation ended) -> Hidding (Hide, also
// straight from Showing) -> Hidden (the fade-out ended; the object is deactivated). Show is
// accepted only when Hidden, Hide only when Showing or Shown.
//
// Showing fades the whole object in (Fade) or fades it in while animContainer, the panel, zooms
// from 0 to 1 along animCurve, which may overshoot (Zoom). Hiding always fades out. The closed
// callback of the opening runs at the start of Hide, before anything animates and before the popup
// leaves the manager's list, so an opener may open the next popup from inside it.
//
// A popup swallows the input below it with a backdrop: a full-size raycast target drawn first in its
// object (AddDimmedBackdrop makes the usual dimmed one).
//
// Subclasses override Initialize, OnShowing and OnHiding; an OnHiding override calls the base
// version (it tells the manager that the popup is hiding). Main thread only.
#include "common/Types.h"
#include "ui/AnimationCurve.h"
#include "ui/UIAnimation.h"
#include "ui/UIWidget.h"
#include "ui/popups/PopupData.h"

#include <string>

namespace Engine {
class GameObject;
class RectTransform;
class UIImage;
} // namespace Engine

namespace Cobaltine {

class Popup : public UIWidget {
public:
    enum class AnimType { Fade = 0, Zoom = 1 };
    enum class State { Shown = 0, Hidden = 1, Showing = 2, Hidding = 3 };

    // --- configuration ---
    bool canAndroidBackClosePopup = true;
    float animDuration = 0.25f; // seconds, show and hide
    AnimType animType = AnimType::Fade;
    // Scale over normalised time for the zoom: a small overshoot by default.
    AnimationCurve animCurve = DefaultZoomCurve();
    // The panel the zoom scales; a zoom popup without one only fades.
    Engine::RectTransform* animContainer = nullptr;

    bool CanAndroidBackClosePopup() const { return canAndroidBackClosePopup; }
    State GetState() const { return state; }
    bool IsOpen() const { return state == State::Showing || state == State::Shown; }

    // Called once by the PopupManager when it is created: hides the popup.
    virtual void Initialize();
    bool Show() { return Show({}, nullptr); }
    // False, changing nothing (the callback is not kept), unless the popup is Hidden.
    bool Show(PopupData inData, PopupClosed callback);
    void Hide(bool cancelled) { Hide(cancelled, {}); }
    void Hide(bool cancelled, PopupData outData);
    // Closes with cancelled = false and outData = {action}.
    void HideWithAction(const std::string& action);

    virtual void OnShowing(const PopupData& /*inData*/) {}
    virtual void OnHiding(bool cancelled);

    // 0 -> 1 with a small overshoot (up to about 1.08) before settling.
    static AnimationCurve DefaultZoomCurve();
    // A full-size image in the popup's object, drawn below everything else of it, that catches every
    // press (so nothing below the popup is reached) and dims the screens under it.
    static Engine::UIImage& AddDimmedBackdrop(Engine::GameObject& popupObject,
                                              RgbaColor dim = RgbaColor(0.10f, 0.10f, 0.16f, 0.55f));

private:
    void StartShowAnimation();
    UIAnimation* FadeTween(float from, float to, UIAnimation::Style style);

    State state = State::Hidden;
    PopupClosed callback;
};

} // namespace Cobaltine
