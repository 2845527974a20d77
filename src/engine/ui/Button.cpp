/*
 * Derives the button's state on demand from its own flag, the enclosing groups and the list of
 * pointers holding it down. Pointer and lifecycle events edit that list and then reapply the tint,
 * while clicks pass through Press, which checks the state again before invoking the callback.
 */
#include "engine/ui/Button.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace Engine {

void Button::SetInteractable(bool v) {
    interactable = v;
    // Forgets held pointers, so enabling the button again mid-press shows Normal, not Pressed.
    if (!v)
        pressingPointers.clear();
    if (HasObject())
        ApplyTint();
}

bool Button::IsInteractable() const {
    return interactable && (!HasObject() || CanvasGroup::InheritedInteractable(Object()));
}

Graphic* Button::TargetGraphic() const {
    if (targetGraphic)
        return targetGraphic;
    return HasObject() ? Object().GetComponent<Graphic>() : nullptr;
}

Button::State Button::CurrentState() const {
    if (!IsInteractable())
        return State::Disabled;
    return pressingPointers.empty() ? State::Normal : State::Pressed;
}

void Button::ApplyTint() {
    Graphic* g = TargetGraphic();
    if (!g)
        return;
    switch (CurrentState()) {
    case State::Normal:
        g->SetTint(normalTint);
        break;
    case State::Pressed:
        g->SetTint(pressedTint);
        break;
    case State::Disabled:
        g->SetTint(disabledTint);
        break;
    }
}

void Button::Press() {
    if (IsActiveAndEnabled() && IsInteractable())
        onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData& e) {
    if (!IsInteractable())
        return;
    // Each pointer id is stored once. With two fingers down, lifting one leaves the other in the
    // list and the button stays Pressed.
    if (std::find(pressingPointers.begin(), pressingPointers.end(), e.pointerId) == pressingPointers.end())
        pressingPointers.push_back(e.pointerId);
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData& e) {
    // Not gated on IsInteractable: a pointer released while a group blocks the button must still
    // leave the list.
    pressingPointers.erase(std::remove(pressingPointers.begin(), pressingPointers.end(), e.pointerId),
                           pressingPointers.end());
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

void Button::OnEnable() {
    ApplyTint();
}

// Group faders change without telling the button; the tint follows them every frame.
void Button::OnUpdate() {
    ApplyTint();
}

void Button::OnDisable() {
    // Cleared before the tint is applied, so a disabled component is not left looking pressed.
    pressingPointers.clear();
    ApplyTint();
}

} // namespace Engine
