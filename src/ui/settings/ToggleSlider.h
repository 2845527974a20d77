#pragma once
// An on/off switch: a handle that slides in a track between off (left, x = -width/2) and on (right,
// x = +width/2), tapped or dragged. It animates to its end, and cross-fades the handle's colour and
// its two state labels with the handle's position (t = 0 off, 1 on).
//
// Without handleFollowsMouse a press decides at once (right half on, left half off); with it the
// handle follows the pointer and the release decides. A release on the side of the current state
// changes nothing: no callback, the handle stays where it was let go.
//
// The slider takes the drags of presses that start on it (it is the nearest drag handler of its
// handle and track), so an enclosing scroll view never steals them. Positions are the handle's
// anchored x, in the track's units; the handle is a child of the track, anchored at its centre.
#include "common/Callback.h"
#include "common/Types.h"
#include "engine/ui/EventHandlers.h"
#include "ui/UIWidget.h"

namespace Engine {
class Camera;
class Graphic;
class RectTransform;
} // namespace Engine

namespace Cobaltine {

class ToggleSlider : public UIWidget,
                     public Engine::IPointerDownHandler,
                     public Engine::IBeginDragHandler,
                     public Engine::IDragHandler,
                     public Engine::IPointerUpHandler {
public:
    // --- configuration (observers of objects of the slider's own tree) ---
    bool defaultIsOn = true;
    Engine::RectTransform* handle = nullptr;
    Engine::RectTransform* handleSlideArea = nullptr;
    // Seconds of the slide; 0 or less jumps.
    float handleAnimSpeed = 0.15f;
    bool handleFollowsMouse = true;
    Engine::Graphic* handleColorGraphic = nullptr;
    RgbaColor handleOnColor = RgbaColor::White();
    RgbaColor handleOffColor = RgbaColor::White();
    Engine::Graphic* onText = nullptr;
    Engine::Graphic* offText = nullptr;

    bool IsOn() const { return isOn; }
    // Sets the state and tells OnValueChanged (also when the state did not change).
    void SetToggle(bool on, bool animate);
    void Toggle() { SetToggle(!isOn, true); }
    Callback<bool>& OnValueChanged() { return onValueChanged; }
    bool IsHandleMoving() const { return isHandleMoving; }
    bool IsHandleAnimating() const { return isHandleAnimating; }

    void OnPointerDown(const Engine::PointerEventData& e) override;
    void OnBeginDrag(const Engine::PointerEventData& e) override;
    void OnDrag(const Engine::PointerEventData& e) override;
    void OnPointerUp(const Engine::PointerEventData& e) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void UpdateHandlePosition(Vec2 screenPosition, const Engine::Camera* camera, bool dragEnded);
    void SetUI(float t);
    float TrackWidth() const;

    const Engine::Camera* canvasCamera = nullptr; // of the enclosing canvas; none: the screen
    bool isHandleMoving = false;
    bool isHandleAnimating = false;
    bool isOn = true;
    Callback<bool> onValueChanged;
};

} // namespace Cobaltine
