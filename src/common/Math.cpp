#include "common/Math.h"

#include <algorithm>

// The triangle test is defined on 32-bit products rounded one by one. A fused multiply-add would
// skip a rounding and move points that lie within rounding of an edge; both compilers contract by
// default wherever FMA exists (ARM64, x86 with -mfma), so contraction is switched off here.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace Cobaltine {

bool Math::RectangleContainsPoint(Vec2 p, float minX, float minY, float maxX, float maxY) {
    return minX <= p.x && minY <= p.y && p.x <= maxX && p.y <= maxY;
}

bool Math::TriangleContainsPoint(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    if (p.x < minX || p.y < minY || p.x > maxX || p.y > maxY)
        return false;
    // Each product is rounded to float on its own, as 32-bit arithmetic would.
    const float d1 = float((p.x - a.x) * (c.y - a.y)) - float((p.y - a.y) * (c.x - a.x));
    if (d1 == 0)
        return false;
    const float d2 = float((p.x - b.x) * (a.y - b.y)) - float((a.x - b.x) * (p.y - b.y));
    if (d2 == 0)
        return false;
    const float d3 = float((p.x - c.x) * (b.y - c.y)) - float((b.x - c.x) * (p.y - c.y));
    if (d3 == 0)
        return false;
    const bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool hasPos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(hasNeg && hasPos);
}

} // namespace Cobaltine
