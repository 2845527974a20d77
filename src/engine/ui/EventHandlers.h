#pragma once
// The pointer event interfaces. A component implements the ones it wants next to Component:
//     class Knob : public Engine::Component, public Engine::IDragHandler { ... };
// The EventSystem delivers each kind of event to the nearest object, from the hit object up through
// its parents, that has an active and enabled component implementing that kind; every such
// component on that object receives it, in component order.
#include "engine/ui/PointerEventData.h"

namespace Engine {

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

// Sent to the object that took the press's up events when the press ends (or when a drag begins
// on another object, which takes the press over).
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

// A press released over the same click handler it started on, without a drag having begun.
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

// The press moved DragThreshold pixels or more from where it started.
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};

// Every movement of a dragging pointer, starting with the movement that began the drag.
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};

struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

// Mouse wheel steps at the pointer.
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& e) = 0;
};

// Trackpad pinch at the pointer.
struct IPinchHandler {
    virtual ~IPinchHandler() = default;
    virtual void OnPinch(const PointerEventData& e) = 0;
};

} // namespace Engine
