#pragma once
// What a pointer event handler receives. Positions are screen pixels, y-up.
#include "common/Types.h"

namespace Engine {

class Camera;
class GameObject;

struct PointerEventData {
    int pointerId = 0;             // the mouse is 0, touch fingers 1 and up
    Cobaltine::Vec2 position;      // where the pointer is now
    Cobaltine::Vec2 delta;         // movement since this pointer's previous event
    Cobaltine::Vec2 pressPosition; // where the current press started
    Cobaltine::Vec2 scrollDelta;   // wheel steps (scroll events)
    float pinchDelta = 0;          // relative scale change (pinch events)
    bool dragging = false;         // a drag has begun for this press
    // The camera of the canvas that was hit (nullptr: that canvas is drawn straight onto the
    // screen). Pass it to RectTransform::ScreenToLocal.
    const Camera* camera = nullptr;
    GameObject* hitObject = nullptr;   // object of the graphic under the pointer (may be null)
    GameObject* pressObject = nullptr; // object that received the pointer-down (may be null)
    GameObject* dragObject = nullptr;  // object that receives the drag events (may be null)
};

} // namespace Engine
