/*
 * Turns queued pointer events into calls on UI handler components. Raycast picks the topmost
 * graphic under a point, the templates at the top look for handlers from that object upward, and
 * Execute calls them. A Down stores the targets it found in a Press, and the later Move, Up or
 * Cancel with the same pointer id is delivered to those stored targets, not to what lies under the
 * pointer by then. Wheel and pinch keep no state. Handlers can call back into this class and
 * change the list of presses, so a press is copied or looked up again around deliveries.
 */
#include "engine/ui/EventSystem.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Display.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace Engine {

using Cobaltine::Vec2;

namespace {
EventSystem* current = nullptr;

// The handler interfaces do not derive from Component, so the enabled state is reached by a
// dynamic_cast across to the component that implements both.
template <class I> bool HasHandler(const GameObject& o) {
    for (auto* h : o.GetComponents<I>())
        if (dynamic_cast<const Component*>(h)->IsActiveAndEnabled())
            return true;
    return false;
}

// The nearest object from start upward with an active handler of kind I.
template <class I> GameObject* FindHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->Parent())
        if (HasHandler<I>(*o))
            return o;
    return nullptr;
}

// Delivers to every active handler of kind I on target. Handlers may disable or destroy things;
// each is checked right before its call.
template <class I, class F> void Execute(GameObject* target, F call) {
    if (!target)
        return;
    for (auto* h : target->GetComponents<I>())
        if (dynamic_cast<const Component*>(h)->IsActiveAndEnabled())
            call(*h);
}

// Has any of the three drag interfaces.
GameObject* FindDragHandler(GameObject* start) {
    // One object takes the whole drag: the nearest with any of the three interfaces. If a child
    // has only IBeginDragHandler and its parent has IDragHandler, the child is chosen and the
    // parent gets no OnDrag from this press.
    for (GameObject* o = start; o; o = o->Parent())
        if (HasHandler<IDragHandler>(*o) || HasHandler<IBeginDragHandler>(*o) ||
            HasHandler<IEndDragHandler>(*o))
            return o;
    return nullptr;
}

// Clears every entry of targets that is not a live object of the tree at o: the entries found are
// marked in found. A walk without allocation; targets holds the few objects presses point at.
void MarkLive(const GameObject& o, const std::vector<GameObject**>& targets, std::vector<bool>& found) {
    // A destroyed object that is not freed yet already counts as gone, together with everything
    // below it.
    if (o.IsDestroyed())
        return;
    for (size_t i = 0; i < targets.size(); ++i)
        if (*targets[i] == &o)
            found[i] = true;
    for (auto& c : o.Children())
        MarkLive(*c, targets, found);
}
} // namespace

EventSystem* EventSystem::Current() {
    return current;
}

void EventSystem::OnEnable() {
    current = this;
}

void EventSystem::OnDisable() {
    // Held presses end first, so handlers get their pointer-up and end-drag while Current() can
    // still return this system.
    CancelAll();
    if (current == this)
        current = nullptr;
}

void EventSystem::OnUpdate() {
    auto events = Input::TakePointerEvents();
    // While a press is held, Process runs even without events, so that targets destroyed since the
    // last frame are forgotten.
    if (!events.empty() || !presses.empty())
        Process(events);
}

// With the default threshold of 10, a display of 144 DPI gives 10 * (144 / 96) = 15 pixels; at 96
// DPI or less it stays 10.
float EventSystem::EffectiveDragThreshold() const {
    const float dpi = Display::Dpi();
    if (scaleThresholdWithDpi && dpi > ReferenceDpi)
        return dragThreshold * (dpi / ReferenceDpi);
    return dragThreshold;
}

std::optional<EventSystem::Hit> EventSystem::Raycast(Vec2 screen) const {
    if (!HasObject())
        return std::nullopt;
    auto canvases = Canvas::RootCanvases(GetScene());
    std::vector<Canvas::DrawEntry> entries;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        entries.clear();
        (*it)->CollectGraphics(entries);
        for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
            // A graphic skipped here lets the point through to what is drawn behind it. A
            // non-interactable one is different: it is returned as the hit, with the flag cleared,
            // and so covers what lies behind.
            if (!e->blocksRaycasts || !e->graphic->RaycastTarget())
                continue;
            if (e->clipped && !e->clipRect.Contains(screen))
                continue;
            if (!e->graphic->Raycast(screen, e->camera))
                continue;
            return Hit{e->graphic, &e->graphic->Object(), e->camera, e->interactable};
        }
    }
    return std::nullopt;
}

// The pointer returned points into the presses vector, so it must not be used after a press is
// added or erased, which includes after any call to a handler.
EventSystem::Press* EventSystem::Find(int pointerId) {
    for (auto& p : presses)
        if (p.pointerId == pointerId)
            return &p;
    return nullptr;
}

bool EventSystem::IsTracking(int pointerId) const {
    return std::any_of(presses.begin(), presses.end(),
                       [&](const Press& p) { return p.pointerId == pointerId; });
}

bool EventSystem::IsDragging(int pointerId) const {
    return std::any_of(presses.begin(), presses.end(),
                       [&](const Press& p) { return p.pointerId == pointerId && p.dragging; });
}

// Movement, scroll and pinch amounts are not part of a press; callers that have them fill them in
// afterwards.
PointerEventData EventSystem::MakeData(const Press& p) const {
    PointerEventData d;
    d.pointerId = p.pointerId;
    d.position = p.position;
    d.pressPosition = p.pressPosition;
    d.dragging = p.dragging;
    d.camera = p.camera;
    d.hitObject = p.hitObject;
    d.pressObject = p.downTarget;
    d.dragObject = p.dragTarget;
    return d;
}

void EventSystem::ForgetDeadTargets() {
    if (presses.empty() || !HasObject())
        return;
    // The targets may point at objects already freed, so they are never read: they are compared
    // with the live objects of the scene. Few targets, one walk.
    std::vector<GameObject**> targets;
    // Collects the addresses of the pointer fields inside presses, so that dead ones can be
    // cleared in place; presses must not change until the last loop is done.
    for (auto& p : presses)
        for (GameObject** t : {&p.hitObject, &p.downTarget, &p.upTarget, &p.clickTarget, &p.dragTarget})
            if (*t)
                targets.push_back(t);
    if (targets.empty())
        return;
    std::vector<bool> found(targets.size(), false);
    for (auto& r : GetScene().Roots())
        MarkLive(*r, targets, found);
    for (size_t i = 0; i < targets.size(); ++i)
        if (!found[i])
            *targets[i] = nullptr;
}

void EventSystem::Process(const std::vector<PointerEvent>& events) {
    // Destruction is deferred to the end of the frame, so the objects found live here stay valid
    // for the whole call.
    ForgetDeadTargets();
    for (const auto& e : events) {
        switch (e.type) {
        case PointerEventType::Down:
            OnDown(e);
            break;
        case PointerEventType::Move:
            OnMove(e);
            break;
        case PointerEventType::Up:
            OnUp(e, true);
            break;
        case PointerEventType::Cancel:
            OnUp(e, false);
            break;
        case PointerEventType::Wheel:
        case PointerEventType::Pinch:
            OnWheelOrPinch(e);
            break;
        }
    }
}

void EventSystem::CancelAll() {
    ForgetDeadTargets();
    // Ends because OnUp erases the press before it calls a handler. Taking the front anew each
    // time also copes with handlers that change the list.
    while (!presses.empty()) {
        PointerEvent e;
        e.type = PointerEventType::Cancel;
        e.pointerId = presses.front().pointerId;
        e.position = presses.front().position;
        OnUp(e, false);
    }
}

void EventSystem::OnDown(const PointerEvent& e) {
    if (Find(e.pointerId)) { // a press whose release we never saw
        PointerEvent cancel = e;
        cancel.type = PointerEventType::Cancel;
        OnUp(cancel, false);
    }
    Press p;
    p.pointerId = e.pointerId;
    p.position = p.pressPosition = e.position;
    if (auto hit = Raycast(e.position)) {
        p.camera = hit->camera;
        p.hitObject = hit->object;
        // On a non-interactable hit the targets stay null: the press is tracked but delivers
        // nothing.
        if (hit->interactable) {
            p.downTarget = FindHandler<IPointerDownHandler>(hit->object);
            p.upTarget = FindHandler<IPointerUpHandler>(hit->object);
            p.clickTarget = FindHandler<IPointerClickHandler>(hit->object);
            p.dragTarget = FindDragHandler(hit->object);
        }
    }
    // Stored before delivery, so IsTracking() is already true inside OnPointerDown and a
    // CancelAll() from there finds this press. The local p stays usable whatever happens to the
    // vector.
    presses.push_back(p);
    const PointerEventData d = MakeData(p);
    Execute<IPointerDownHandler>(p.downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void EventSystem::OnMove(const PointerEvent& e) {
    Press* p = Find(e.pointerId);
    if (!p)
        return; // hovering: nothing to deliver
    const Vec2 delta = e.position - p->position;
    p->position = e.position;
    // The distance is measured from the press position, not from the last move. With a threshold
    // of 10, a press at (100, 100) moved to (106, 108) is exactly 10 pixels away and begins the
    // drag.
    if (p->dragTarget && !p->dragging &&
        (p->position - p->pressPosition).Length() >= EffectiveDragThreshold()) {
        p->dragging = true;
        p->eligibleForClick = false;
        PointerEventData d = MakeData(*p);
        d.delta = delta;
        GameObject* target = p->dragTarget;
        Execute<IBeginDragHandler>(target, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // The drag takes the press over: release the pressed object (a button inside a scroll view).
        p = Find(e.pointerId);
        // If the same object takes both up and drag, its pointer-up waits for the release.
        // Otherwise upTarget is cleared before the call, so OnUp cannot send a second one.
        if (p && p->upTarget && p->upTarget != p->dragTarget) {
            GameObject* up = p->upTarget;
            p->upTarget = nullptr;
            Execute<IPointerUpHandler>(up, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            p = Find(e.pointerId);
        }
    }
    // The move that began the drag arrives here too, so OnBeginDrag is followed by OnDrag with the
    // same delta.
    if (p && p->dragging && p->dragTarget) {
        PointerEventData d = MakeData(*p);
        d.delta = delta;
        Execute<IDragHandler>(p->dragTarget, [&](IDragHandler& h) { h.OnDrag(d); });
    }
}

void EventSystem::OnUp(const PointerEvent& e, bool allowClick) {
    Press* p = Find(e.pointerId);
    if (!p)
        return;
    // A release at a new position counts as a move first: a jump past the threshold becomes a drag
    // and not a click. A cancel skips this, so it cannot begin a drag.
    if (allowClick && !(e.position == p->position)) {
        PointerEvent move = e;
        move.type = PointerEventType::Move;
        OnMove(move);
        p = Find(e.pointerId);
        if (!p)
            return;
    }
    // Copied and erased before any handler runs, so a handler that calls CancelAll() cannot end
    // this press twice.
    const Press done = *p;
    presses.erase(presses.begin() + (p - presses.data()));

    PointerEventData d = MakeData(done);
    d.position = e.position;
    GameObject* clickTarget = nullptr;
    if (allowClick && done.eligibleForClick && done.clickTarget) {
        // The click is decided before OnPointerUp runs, so changes made there do not alter what
        // the release hit. Execute still checks that the handler is enabled right before
        // OnPointerClick.
        auto hit = Raycast(e.position);
        if (hit && hit->interactable && FindHandler<IPointerClickHandler>(hit->object) == done.clickTarget)
            clickTarget = done.clickTarget;
        d.hitObject = hit ? hit->object : nullptr;
    }
    Execute<IPointerUpHandler>(done.upTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    Execute<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (done.dragging)
        Execute<IEndDragHandler>(done.dragTarget, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
}

void EventSystem::OnWheelOrPinch(const PointerEvent& e) {
    auto hit = Raycast(e.position);
    // Stops at a non-interactable hit, so a scroll view behind or above it in the hierarchy does
    // not scroll.
    if (!hit || !hit->interactable)
        return;
    PointerEventData d;
    d.pointerId = e.pointerId;
    d.position = d.pressPosition = e.position;
    d.camera = hit->camera;
    d.hitObject = hit->object;
    if (e.type == PointerEventType::Wheel) {
        d.scrollDelta = e.wheel;
        Execute<IScrollHandler>(FindHandler<IScrollHandler>(hit->object),
                                [&](IScrollHandler& h) { h.OnScroll(d); });
    } else {
        d.pinchDelta = e.pinchDelta;
        Execute<IPinchHandler>(FindHandler<IPinchHandler>(hit->object),
                               [&](IPinchHandler& h) { h.OnPinch(d); });
    }
}

} // namespace Engine
