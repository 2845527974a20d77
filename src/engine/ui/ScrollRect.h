#pragma once
// A scroll view: the content rect moves inside the viewport rect by dragging, by the wheel, and
// after a drag by its own momentum (fling), and never past its ends (clamped movement: the content
// edge stops at the viewport edge; content smaller than the viewport stays put at its pivot's side).
//
// Typical tree: scroll view (ScrollRect, a Graphic to catch presses) > viewport (ClipMask,
// stretched) > content (anchored to the top, pivot (0.5, 1), grown by a layout group).
// Positions are the content's anchoredPosition, in viewport units (the content is a direct child
// of the viewport, unscaled). The per-frame step (fling, clamping after size changes, velocity
// sampling, the value-changed notification) runs after every OnUpdate, in a before-draw hook.
#include "common/Callback.h"
#include "common/Types.h"
#include "engine/Component.h"
#include "engine/ui/EventHandlers.h"

namespace Engine {

class RectTransform;

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    // Observers; the viewport defaults to this object's rect.
    RectTransform* Content() const { return content; }
    void SetContent(RectTransform* rt) { content = rt; }
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* rt) { viewport = rt; }

    bool Vertical() const { return vertical; }
    void SetVertical(bool v) { vertical = v; }
    bool Horizontal() const { return horizontal; }
    void SetHorizontal(bool v) { horizontal = v; }
    bool Inertia() const { return inertia; }
    void SetInertia(bool v) { inertia = v; }
    // Fraction of the fling velocity that remains after one second (0..1).
    float DecelerationRate() const { return decelerationRate; }
    void SetDecelerationRate(float v);
    // Viewport units per wheel step.
    float ScrollSensitivity() const { return scrollSensitivity; }
    void SetScrollSensitivity(float v) { scrollSensitivity = v; }

    // Viewport units per second.
    Cobaltine::Vec2 Velocity() const { return velocity; }
    void SetVelocity(Cobaltine::Vec2 v) { velocity = v; }
    void StopMovement() { velocity = {}; }
    bool IsDragging() const { return dragging; }

    // 0..1 per axis: x 0 = left end shown, 1 = right end; y 0 = bottom end shown, 1 = top end.
    // Content that fits the viewport answers 0 (or 1 when shifted past the low edge).
    Cobaltine::Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Cobaltine::Vec2 v);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v);

    // Told NormalizedPosition() whenever the content moved or the bounds changed, once per frame.
    Cobaltine::Callback<Cobaltine::Vec2>& OnValueChanged() { return onValueChanged; }

    // The per-frame step (the hook calls it with the frame's delta time; tests may call it).
    void LateStep(float deltaTime);

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Bounds {
        Cobaltine::Vec2 viewMin, viewMax, contentMin, contentMax;
        bool operator==(const Bounds&) const = default;
    };
    bool ComputeBounds(Bounds& b) const;
    // How far the content must move so that, moved by delta first, it stays inside the viewport.
    Cobaltine::Vec2 ClampOffset(const Bounds& b, Cobaltine::Vec2 delta) const;
    void SetContentPosition(Cobaltine::Vec2 p);

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 40;

    Cobaltine::Vec2 velocity;
    bool dragging = false;
    int dragPointer = -1;
    Cobaltine::Vec2 pointerStartLocal;
    Cobaltine::Vec2 contentStartPosition;
    Cobaltine::Vec2 previousPosition;
    Bounds previousBounds{};
    bool reported = false;
    int hookId = 0;
    Cobaltine::Callback<Cobaltine::Vec2> onValueChanged;
};

} // namespace Engine
