#pragma once
// The pan-and-zoom surface of the picture: turns pointer events on its viewport (this object's
// rect) into taps, one-finger pans and two-finger pinches of a content rect inside it, keeps the
// content covering the viewport, and animates to an offset and zoom on request. It knows nothing
// of pictures; it reports screen positions and zoom values through callbacks.
//
// Spaces: pointer positions are screen pixels (y-up). The content's offset is its anchored position,
// measured from the viewport's centre in viewport units; the zoom is the content's uniform scale.
// The content is expected to have its pivot at its centre and to be at least as large as the
// viewport at the minimum zoom.
//
// On the desktop the mouse wheel and trackpad pinch zoom around the pointer within the same limits
// (HandleScroll/HandleTrackpadPinch); they change none of the touch rules.
//
// A long-press drag may be a sweep (SetSweepOnLongPress, for colouring by touch): then a second
// pointer going down during it ends the drag (OnDragEnd) and starts a pinch of the two pointers, as
// it would during a tap, so zooming never waits for the sweeping finger to lift. Without it a second
// pointer during a long-press drag is ignored, and every other rule is the same either way.
#include "common/Callback.h"
#include "common/Types.h"
#include "engine/Component.h"
#include "engine/ui/EventHandlers.h"

#include <vector>

namespace Engine {
class RectTransform;
}

namespace Cobaltine::Tintwork {

// Receives its events through the event system: the viewport object needs a graphic that is a
// raycast target (a transparent one will do) for the pointer to hit it.
class PictureScrollArea : public Engine::Component,
                          public Engine::IPointerDownHandler,
                          public Engine::IPointerUpHandler,
                          public Engine::IBeginDragHandler,
                          public Engine::IDragHandler,
                          public Engine::IScrollHandler,
                          public Engine::IPinchHandler {
public:
    enum class State { None = 0, Click = 1, Drag = 2, Pinch = 3, Move = 4 };
    struct Pointer {
        int id = 0;
        Vec2 position; // last known screen position, pixels
    };

    static constexpr float ZoomDuration = 0.5f;
    // Zoom factor per wheel notch.
    static constexpr float WheelZoomStep = 1.15f;

    // --- configuration ---
    void SetContent(Engine::RectTransform* rect) { content = rect; }
    Engine::RectTransform* Content() const { return content; }
    Engine::RectTransform* RectT() const;
    // The zoom limits never cross: a maximum below the minimum is raised to the minimum (a
    // computed maximum can fall below it, and every clamp of the zoom relies on min <= max).
    float MinZoom() const { return minZoom; }
    void SetMinZoom(float v);
    float MaxZoom() const { return maxZoom; }
    void SetMaxZoom(float v);
    // Clamps the current zoom into the limits and keeps the content covering the viewport (after
    // the limits or the viewport changed); OnZoom reports a changed zoom.
    void KeepZoomInLimits();
    float ZoomScale() const { return zoomScale; }
    void SetZoomScale(float v) { zoomScale = v; }
    float DelayTillDrag() const { return delayTillDrag; }
    void SetDelayTillDrag(float v) { delayTillDrag = v; }
    bool PowerUpMode() const { return powerUpMode; }
    void SetPowerUpMode(bool v) { powerUpMode = v; }
    bool DisableTouch() const { return disableTouch; }
    void SetDisableTouch(bool v) { disableTouch = v; }
    bool SweepOnLongPress() const { return sweepOnLongPress; }
    void SetSweepOnLongPress(bool v) { sweepOnLongPress = v; }

    // The content's x scale; setting it scales (z, z, 1) without clamping or callback.
    float CurrentZoom() const;
    void SetCurrentZoom(float z);
    State CurrentState() const { return state; }
    bool IsAnimating() const { return isAnimating; }
    const std::vector<Pointer>& Pointers() const { return pointers; }

    Callback<Vec2> OnClick;     // screen position of the releasing (or power-up pressing) pointer
    Callback<Vec2> OnZoom;      // the content's scale (x, y)
    Callback<Vec2> OnMove;      // the content's local position relative to the viewport
    Callback<Vec2> OnDragStart; // first pointer's position
    Callback<Vec2> OnDragged;   // a pointer position
    Callback<> OnDragEnd;

    // Animates the content offset to (x, y) and the zoom to scale over ZoomDuration.
    void ZoomTo(float x, float y, float scale);
    // Stops any animation; content back to scale 1 and offset (0, 0). Pointers and state stay.
    void ResetObj();
    // Ends every tracked pointer as if lifted at its last position, first to last.
    void CancelAllPointers();

    // Pointer events of the viewport (pointer id, screen position). The event system delivers them;
    // tests may call them directly.
    void HandlePointerDown(int pointerId, Vec2 position);
    void HandlePointerUp(int pointerId, Vec2 position);
    void HandleBeginDrag(int pointerId, Vec2 position);
    void HandleDrag(int pointerId, Vec2 position);
    // Desktop zoom around a screen point: wheel notches (positive zooms in), trackpad relative scale.
    void HandleScroll(Vec2 position, float steps);
    void HandleTrackpadPinch(Vec2 position, float scaleDelta);
    // Keyboard control, ignored when the wheel is (animating, touch off, a gesture other than a pan).
    // Moves the content by delta, in the viewport's local units, kept covering the viewport;
    // OnMove reports where it went.
    void PanBy(Vec2 delta);
    // Zooms by factor around the viewport's centre, within the limits; OnZoom reports it.
    void ZoomAroundCentre(float factor);

    // Event system delivery.
    void OnPointerDown(const Engine::PointerEventData& e) override {
        HandlePointerDown(e.pointerId, e.position);
    }
    void OnPointerUp(const Engine::PointerEventData& e) override { HandlePointerUp(e.pointerId, e.position); }
    void OnBeginDrag(const Engine::PointerEventData& e) override { HandleBeginDrag(e.pointerId, e.position); }
    void OnDrag(const Engine::PointerEventData& e) override { HandleDrag(e.pointerId, e.position); }
    void OnScroll(const Engine::PointerEventData& e) override { HandleScroll(e.position, e.scrollDelta.y); }
    void OnPinch(const Engine::PointerEventData& e) override {
        HandleTrackpadPinch(e.position, e.pinchDelta);
    }

protected:
    void OnUpdate() override;

private:
    bool IgnoresInput() const;
    // The pointer-up column of the state table (also ends pointers in CancelAllPointers).
    void HandlePointerUpColumn(int pointerId, Vec2 position);
    void UpdateMove();
    void UpdatePinch();
    void ZoomAround(Vec2 screenPoint, float newZoom);
    // Sets the zoom to z (unclamped) keeping the content point under screenPoint in place, then
    // keeps the content in the viewport.
    void ScaleAbout(Vec2 screenPoint, float z);
    void KeepInScrollArea();
    void ResertStartingValues();
    void CreatePointer(int id, Vec2 position);
    void RemovePointer(int id);
    bool HasPointer(int id) const;
    void UpdatePointerPosition(int id, Vec2 position);
    float GetDistance(const Pointer& a, const Pointer& b) const;
    Vec2 GetMoveOffset(const Pointer& p) const;
    Vec2 ContentOffset() const;
    void SetContentOffset(Vec2 v);
    void StepAnimation();

    Engine::RectTransform* content = nullptr; // observer; a child of the viewport
    float minZoom = 1, maxZoom = 2;
    float zoomScale = 0.01f;
    float delayTillDrag = 1;
    State state = State::None;
    std::vector<Pointer> pointers; // in the order they went down
    Vec2 moveOffset;
    float lastPinchDist = 0;
    float timeTillDrag = 0;
    bool hasFirstDragHappened = false;
    bool isAnimating = false;
    Vec3 fromValues, toValues;
    float animTimer = 0, animDuration = ZoomDuration;
    bool powerUpMode = false;
    bool disableTouch = false;
    bool sweepOnLongPress = false;
};

} // namespace Cobaltine::Tintwork
