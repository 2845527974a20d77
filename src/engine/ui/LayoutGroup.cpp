/*
 * Drives the layout pass shared by all groups. While enabled, a before-draw hook calls Rebuild,
 * which gathers the children, optionally resizes the group's own rect, and hands the padded area
 * to the subclass's Arrange. Arrange in turn calls Place for each child.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

using Cobaltine::RectF;
using Cobaltine::Vec2;

void LayoutGroup::OnEnable() {
    // The hook captures this, so OnDisable has to remove it before the group goes away.
    hookId = GetScene().AddBeforeDrawHook([this] { Rebuild(); });
}

void LayoutGroup::OnDisable() {
    if (hookId)
        GetScene().RemoveHook(hookId);
    hookId = 0;
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    if (!HasObject())
        return out;
    for (auto& c : Object().Children()) {
        if (!c->ActiveSelf() || c->IsDestroyed())
            continue;
        if (auto* rt = c->GetComponent<RectTransform>())
            out.push_back(rt);
    }
    return out;
}

Vec2 LayoutGroup::PreferredSize() const {
    return PreferredSizeOf(LayoutChildren());
}

void LayoutGroup::Rebuild() {
    if (!HasObject())
        return;
    auto* self = Object().GetComponent<RectTransform>();
    if (!self)
        return;
    const auto children = LayoutChildren();
    if (fitWidth || fitHeight) {
        const Vec2 size = PreferredSizeOf(children);
        if (fitWidth)
            self->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
        if (fitHeight)
            self->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
    }
    // Read after the fitting above, so the children are arranged in the new size, not the previous
    // one.
    const RectF r = self->Rect();
    const RectF area(r.x + padding.left, r.y + padding.bottom, r.width - padding.left - padding.right,
                     r.height - padding.top - padding.bottom);
    Arrange(children, area);
}

void LayoutGroup::Place(RectTransform& child, float x, float y, float width, float height) const {
    const Vec2 pivot = child.Pivot();
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta({width, height});
    // The anchored position locates the pivot, y-up from the top-left anchor. For x 10, y 20, size
    // 100 by 50 and a centred pivot it is (60, -45).
    child.SetAnchoredPosition({x + pivot.x * width, -(y + (1 - pivot.y) * height)});
}

} // namespace Engine
