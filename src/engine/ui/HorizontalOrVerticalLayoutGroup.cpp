/*
 * Lays children out along one line, with a single algorithm serving both directions. The vertical
 * flag picks which of x and y runs along the line and which across it. PreferredSizeOf sums
 * lengths and takes the largest thickness; Arrange fixes all lengths first, because aligning the
 * line needs their total, then walks a cursor over the children and calls Place.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine {

using Cobaltine::RectF;
using Cobaltine::Vec2;

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSizeOf(const std::vector<RectTransform*>& children) const {
    float along = 0, across = 0;
    for (const auto* c : children) {
        const Vec2 s = c->Size();
        along += vertical ? s.y : s.x;
        across = std::max(across, vertical ? s.x : s.y);
    }
    // size() is unsigned, so subtracting 1 from an empty list would wrap to a huge gap count.
    if (!children.empty())
        along += spacing * float(children.size() - 1);
    const auto pad = GetPadding();
    const Vec2 size = vertical ? Vec2(across, along) : Vec2(along, across);
    return {size.x + pad.left + pad.right, size.y + pad.top + pad.bottom};
}

void HorizontalOrVerticalLayoutGroup::Arrange(const std::vector<RectTransform*>& children,
                                              const RectF& area) {
    const size_t n = children.size();
    if (n == 0)
        return;
    const auto pad = GetPadding();
    const Vec2 align = ChildAlignment();
    const bool controlAlong = vertical ? childControlHeight : childControlWidth;
    const bool expandAlong = vertical ? childForceExpandHeight : childForceExpandWidth;
    const bool controlAcross = vertical ? childControlWidth : childControlHeight;
    const float lineLength = vertical ? area.height : area.width;
    const float lineThickness = vertical ? area.width : area.height;

    std::vector<float> lengths(n);
    // Equal share after the gaps: length 320, spacing 10 and 3 children give (320 - 20) / 3 = 100.
    const float share = (lineLength - spacing * float(n - 1)) / float(n);
    float total = spacing * float(n - 1);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 s = children[i]->Size();
        // Force-expand has no effect without control on the same axis. Gaps longer than the line
        // make the share negative, so it is clamped to 0.
        lengths[i] = (controlAlong && expandAlong) ? std::max(share, 0.0f) : (vertical ? s.y : s.x);
        total += lengths[i];
    }
    // Free length shifts the whole line by the alignment (top for a column is y alignment 1).
    const float free = lineLength - total;
    // Negative when the children overflow; with alignment 0.5 the excess then sticks out equally
    // at both ends.
    float cursor = free * (vertical ? (1 - align.y) : align.x);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 s = children[i]->Size();
        const float thickness = controlAcross ? lineThickness : (vertical ? s.x : s.y);
        const float crossOffset = (lineThickness - thickness) * (vertical ? align.x : (1 - align.y));
        if (vertical)
            Place(*children[i], pad.left + crossOffset, pad.top + cursor, thickness, lengths[i]);
        else
            Place(*children[i], pad.left + cursor, pad.top + crossOffset, lengths[i], thickness);
        cursor += lengths[i] + spacing;
    }
}

} // namespace Engine
