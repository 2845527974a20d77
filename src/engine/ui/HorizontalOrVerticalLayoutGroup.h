#pragma once
// Children in one row (horizontal) or one column (vertical, top to bottom), Spacing apart.
// Along the line a child keeps its own size unless ChildControl... and ChildForceExpand... are both
// on for that axis, then the children share the free length equally. Across the line a child keeps
// its size (placed by ChildAlignment) unless ChildControl... is on, then it fills the line.
#include "engine/ui/LayoutGroup.h"

namespace Engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing; }
    void SetSpacing(float v) { spacing = v; }
    bool ChildControlWidth() const { return childControlWidth; }
    void SetChildControlWidth(bool v) { childControlWidth = v; }
    bool ChildControlHeight() const { return childControlHeight; }
    void SetChildControlHeight(bool v) { childControlHeight = v; }
    bool ChildForceExpandWidth() const { return childForceExpandWidth; }
    void SetChildForceExpandWidth(bool v) { childForceExpandWidth = v; }
    bool ChildForceExpandHeight() const { return childForceExpandHeight; }
    void SetChildForceExpandHeight(bool v) { childForceExpandHeight = v; }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical(vertical) {}
    Cobaltine::Vec2 PreferredSizeOf(const std::vector<RectTransform*>& children) const override;
    void Arrange(const std::vector<RectTransform*>& children, const Cobaltine::RectF& area) override;

private:
    bool vertical;
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
};

} // namespace Engine
