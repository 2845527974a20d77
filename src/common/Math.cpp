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

namespace {
inline bool Contains(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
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
} // namespace

bool Math::TriangleContainsPoint(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Contains(p, a, b, c);
}

bool Math::AnyTriangleContainsPoint(Vec2 p, std::span<const Vec2> points,
                                    std::span<const int32_t> triangles) {
    const Vec2* v = points.data();
    const uint32_t n = uint32_t(points.size());
    const int32_t* t = triangles.data();
    const size_t count = triangles.size() / 3 * 3;
    for (size_t k = 0; k < count; k += 3) {
        // Negative entries turn into huge unsigned ones, so one comparison checks both ends.
        const uint32_t i = uint32_t(t[k]), j = uint32_t(t[k + 1]), m = uint32_t(t[k + 2]);
        if ((i >= n) | (j >= n) | (m >= n))
            continue;
        const Vec2 a = v[i], b = v[j], c = v[m];
        // TriangleContainsPoint's steps evaluated without branches: whether a triangle's box holds
        // the point follows no pattern a branch predictor could learn, while "found" is false for
        // every triangle but the last. Same products, same roundings, same comparisons.
        const bool outside = (p.x < std::min({a.x, b.x, c.x})) | (p.y < std::min({a.y, b.y, c.y})) |
                             (p.x > std::max({a.x, b.x, c.x})) | (p.y > std::max({a.y, b.y, c.y}));
        const float d1 = float((p.x - a.x) * (c.y - a.y)) - float((p.y - a.y) * (c.x - a.x));
        const float d2 = float((p.x - b.x) * (a.y - b.y)) - float((a.x - b.x) * (p.y - b.y));
        const float d3 = float((p.x - c.x) * (b.y - c.y)) - float((b.x - c.x) * (p.y - c.y));
        const bool onLine = (d1 == 0) | (d2 == 0) | (d3 == 0);
        const bool hasNeg = (d1 < 0) | (d2 < 0) | (d3 < 0);
        const bool hasPos = (d1 > 0) | (d2 > 0) | (d3 > 0);
        if (!outside & !onLine & !(hasNeg & hasPos))
            return true;
    }
    return false;
}

} // namespace Cobaltine
