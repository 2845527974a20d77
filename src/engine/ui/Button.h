#pragma once
// A clickable widget: OnClick() runs when a press is released over the button without having
// become a drag (see EventSystem). While pressed, the target graphic shows the pressed tint; when
// not interactable (its own flag or an enclosing CanvasGroup) it shows the disabled tint and does
// not click. The tints go through Graphic::SetTint, so the graphic's own colour stays the game's.
#include "common/Callback.h"
#include "common/Types.h"
#include "engine/Component.h"
#include "engine/ui/EventHandlers.h"

#include <vector>

namespace Engine {

class Graphic;

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    enum class State { Normal, Pressed, Disabled };

    Cobaltine::Callback<>& OnClick() { return onClick; }

    bool Interactable() const { return interactable; }
    void SetInteractable(bool v);
    // Own flag and every enclosing CanvasGroup.
    bool IsInteractable() const;

    // The graphic tinted for the states (observer). Defaults to a Graphic on the same object.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* g) { targetGraphic = g; }

    Cobaltine::RgbaColor NormalTint() const { return normalTint; }
    void SetNormalTint(Cobaltine::RgbaColor c) { normalTint = c; }
    Cobaltine::RgbaColor PressedTint() const { return pressedTint; }
    void SetPressedTint(Cobaltine::RgbaColor c) { pressedTint = c; }
    Cobaltine::RgbaColor DisabledTint() const { return disabledTint; }
    void SetDisabledTint(Cobaltine::RgbaColor c) { disabledTint = c; }

    State CurrentState() const;
    // Simulates a click as if tapped (for keyboard shortcuts and tests); ignored when not interactable.
    void Press();

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void ApplyTint();

    Cobaltine::Callback<> onClick;
    bool interactable = true;
    Graphic* targetGraphic = nullptr;
    Cobaltine::RgbaColor normalTint = Cobaltine::RgbaColor::White();
    Cobaltine::RgbaColor pressedTint{0.78f, 0.78f, 0.78f, 1};
    Cobaltine::RgbaColor disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<int> pressingPointers;
};

} // namespace Engine
