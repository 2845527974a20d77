#pragma once
// Turns the Input queue into pointer events for UI objects. A component on one object of the
// scene; every frame (OnUpdate) it takes Input's pending pointer events and, per event:
//   Down    hit test; the handlers for down, up, click and drag are looked up from the hit object
//           upward and remembered for this press; pointer-down is delivered.
//   Move    once the press is DragThreshold pixels from its start: begin-drag, then drag for this
//           and every later movement. The up handler, if it is another object, gets pointer-up
//           then, and a click is no longer possible.
//   Up      (a Move first if the position changed) pointer-up; click when no drag began and the
//           release hits the same click handler; end-drag when dragging.
//   Cancel  like Up without the click.
//   Wheel, Pinch  to the nearest scroll / pinch handler above the hit.
// Hit testing goes through the root canvases front to back and each canvas's graphics in reverse
// draw order: the first enabled graphic with raycastTarget that contains the point, lies inside
// its ClipMasks and is not under a CanvasGroup with blocksRaycasts off, is hit. A hit under a
// non-interactable CanvasGroup swallows the event (nothing is delivered; nothing below is hit).
//
// Objects remembered for a press are checked to be still in the scene before each use, so a
// handler that destroys its object mid-press does not leave a dangling target.
#include "common/Types.h"
#include "engine/Component.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerEventData.h"

#include <optional>
#include <vector>

namespace Engine {

class Camera;
class Graphic;

class EventSystem : public Component {
public:
    // Pixels at ReferenceDpi; at a higher known DPI the threshold grows in proportion.
    static constexpr float DefaultDragThreshold = 10;
    static constexpr float ReferenceDpi = 96;

    struct Hit {
        Graphic* graphic = nullptr;
        GameObject* object = nullptr;
        const Camera* camera = nullptr;
        bool interactable = true;
    };

    float DragThreshold() const { return dragThreshold; }
    void SetDragThreshold(float pixels) { dragThreshold = pixels < 0 ? 0 : pixels; }
    bool ScaleThresholdWithDpi() const { return scaleThresholdWithDpi; }
    void SetScaleThresholdWithDpi(bool v) { scaleThresholdWithDpi = v; }
    // The threshold in use, in screen pixels.
    float EffectiveDragThreshold() const;

    // The topmost graphic under a screen point (see the file comment); none when nothing is hit.
    std::optional<Hit> Raycast(Cobaltine::Vec2 screen) const;
    // Handles events now (OnUpdate does this with Input's queue).
    void Process(const std::vector<PointerEvent>& events);
    // Ends every tracked press as a Cancel (no clicks).
    void CancelAll();

    bool IsTracking(int pointerId) const;
    bool IsDragging(int pointerId) const;

    // The enabled event system created last; nullptr when none.
    static EventSystem* Current();

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    struct Press {
        int pointerId = 0;
        Cobaltine::Vec2 position;
        Cobaltine::Vec2 pressPosition;
        const Camera* camera = nullptr;
        GameObject* hitObject = nullptr;
        GameObject* downTarget = nullptr;
        GameObject* upTarget = nullptr;
        GameObject* clickTarget = nullptr;
        GameObject* dragTarget = nullptr;
        bool dragging = false;
        bool eligibleForClick = true;
    };

    Press* Find(int pointerId);
    void OnDown(const PointerEvent& e);
    void OnMove(const PointerEvent& e);
    void OnUp(const PointerEvent& e, bool allowClick);
    void OnWheelOrPinch(const PointerEvent& e);
    PointerEventData MakeData(const Press& p) const;
    // Drops remembered objects that are no longer in the scene.
    void ForgetDeadTargets();

    float dragThreshold = DefaultDragThreshold;
    bool scaleThresholdWithDpi = true;
    std::vector<Press> presses;
};

} // namespace Engine
