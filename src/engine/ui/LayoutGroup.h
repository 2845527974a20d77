#pragma once
// Base of the layout groups: places the active child rects of its object inside its own rect minus
// the padding. Placement happens in Rebuild() — call it for an immediate rebuild (after adding
// children, before reading their positions) — and every frame after all updates (a before-draw
// hook). Children are anchored to the top-left corner of the group's rect and sized directly;
// inactive children and children without a rect are skipped. With FitWidth/FitHeight the group
// also sizes its own rect to what the children need (what a content size fitter would do).
#include "common/Types.h"
#include "engine/Component.h"

#include <vector>

namespace Engine {

class RectTransform;

class LayoutGroup : public Component {
public:
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    Padding GetPadding() const { return padding; }
    void SetPadding(Padding p) { padding = p; }
    // Where the block of children sits when it is smaller than the space: fractions of the free
    // space, x 0 = left, 1 = right; y 1 = top, 0 = bottom. Default upper-left (0, 1).
    Cobaltine::Vec2 ChildAlignment() const { return childAlignment; }
    void SetChildAlignment(Cobaltine::Vec2 v) { childAlignment = v; }
    bool FitWidth() const { return fitWidth; }
    void SetFitWidth(bool v) { fitWidth = v; }
    bool FitHeight() const { return fitHeight; }
    void SetFitHeight(bool v) { fitHeight = v; }

    // Lays the children out now.
    void Rebuild();
    // The size the children need, padding included, in this rect's units.
    Cobaltine::Vec2 PreferredSize() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

    // The children to lay out, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    virtual Cobaltine::Vec2 PreferredSizeOf(const std::vector<RectTransform*>& children) const = 0;
    // Places children inside area: the group's local rect minus the padding.
    virtual void Arrange(const std::vector<RectTransform*>& children, const Cobaltine::RectF& area) = 0;
    // Puts child's rect at x right of and y below the top-left corner of the group's local rect,
    // with the given size.
    void Place(RectTransform& child, float x, float y, float width, float height) const;

private:
    Padding padding;
    Cobaltine::Vec2 childAlignment{0, 1};
    bool fitWidth = false;
    bool fitHeight = false;
    int hookId = 0;
};

} // namespace Engine
