#include "common/Math.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The triangle test is defined on 32-bit products rounded one by one. A fused multiply-add would
// skip a rounding and move points that lie within rounding of an edge; both compilers contract by
// default wherever FMA exists (ARM64, x86 with -mfma), so contraction is switched off here.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

#include "common/PackedTriangleLanes.h" // after the pragma: its inline kernel is compiled under it

namespace Cobaltine {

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

namespace {
// TriangleContainsPoint's steps evaluated without branches: whether a triangle's box holds the point
// follows no pattern a branch predictor could learn, while "found" is false for every triangle but
// the last. Same products, same roundings, same comparisons. Entries are checked by the caller.
inline bool ContainsBranchless(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const bool outside = (p.x < std::min({a.x, b.x, c.x})) | (p.y < std::min({a.y, b.y, c.y})) |
                         (p.x > std::max({a.x, b.x, c.x})) | (p.y > std::max({a.y, b.y, c.y}));
    const float d1 = float((p.x - a.x) * (c.y - a.y)) - float((p.y - a.y) * (c.x - a.x));
    const float d2 = float((p.x - b.x) * (a.y - b.y)) - float((a.x - b.x) * (p.y - b.y));
    const float d3 = float((p.x - c.x) * (b.y - c.y)) - float((b.x - c.x) * (p.y - c.y));
    const bool onLine = (d1 == 0) | (d2 == 0) | (d3 == 0);
    const bool hasNeg = (d1 < 0) | (d2 < 0) | (d3 < 0);
    const bool hasPos = (d1 > 0) | (d2 > 0) | (d3 > 0);
    return !outside & !onLine & !(hasNeg & hasPos);
}

// One triangle of a list, skipped (false) when an entry names no point. Negative entries turn into
// huge unsigned ones, so one comparison checks both ends.
inline bool ListedTriangleContains(Vec2 p, const Vec2* v, uint32_t n, const int32_t* t) {
    const uint32_t i = uint32_t(t[0]), j = uint32_t(t[1]), m = uint32_t(t[2]);
    if ((i >= n) | (j >= n) | (m >= n))
        return false;
    return ContainsBranchless(p, v[i], v[j], v[m]);
}

#if defined(__SSE2__)
static_assert(sizeof(Vec2) == 8 && offsetof(Vec2, y) == 4, "a point loads as one 64-bit lane pair");

// Points i and j as (x_i, y_i, x_j, y_j).
inline __m128 LoadPair(const Vec2* v, uint32_t i, uint32_t j) {
    const __m128 lo = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(v + i));
    return _mm_loadh_pi(lo, reinterpret_cast<const __m64*>(v + j));
}

// The same test on four triangles at once, one per lane: lane-wise IEEE single operations are the
// scalar ones, and MINPS/MAXPS pick operands exactly as std::min/std::max of an initializer list
// do (the running value is the second operand), NaN included.
inline bool AnyOfFourContains(__m128 px, __m128 py, __m128 ax, __m128 ay, __m128 bx, __m128 by, __m128 cx,
                              __m128 cy) {
    const __m128 minX = _mm_min_ps(cx, _mm_min_ps(bx, ax)), maxX = _mm_max_ps(cx, _mm_max_ps(bx, ax));
    const __m128 minY = _mm_min_ps(cy, _mm_min_ps(by, ay)), maxY = _mm_max_ps(cy, _mm_max_ps(by, ay));
    const __m128 outside = _mm_or_ps(_mm_or_ps(_mm_cmplt_ps(px, minX), _mm_cmplt_ps(py, minY)),
                                     _mm_or_ps(_mm_cmpgt_ps(px, maxX), _mm_cmpgt_ps(py, maxY)));
    const __m128 d1 = _mm_sub_ps(_mm_mul_ps(_mm_sub_ps(px, ax), _mm_sub_ps(cy, ay)),
                                 _mm_mul_ps(_mm_sub_ps(py, ay), _mm_sub_ps(cx, ax)));
    const __m128 d2 = _mm_sub_ps(_mm_mul_ps(_mm_sub_ps(px, bx), _mm_sub_ps(ay, by)),
                                 _mm_mul_ps(_mm_sub_ps(ax, bx), _mm_sub_ps(py, by)));
    const __m128 d3 = _mm_sub_ps(_mm_mul_ps(_mm_sub_ps(px, cx), _mm_sub_ps(by, cy)),
                                 _mm_mul_ps(_mm_sub_ps(bx, cx), _mm_sub_ps(py, cy)));
    const __m128 zero = _mm_setzero_ps();
    const __m128 onLine =
        _mm_or_ps(_mm_or_ps(_mm_cmpeq_ps(d1, zero), _mm_cmpeq_ps(d2, zero)), _mm_cmpeq_ps(d3, zero));
    const __m128 hasNeg =
        _mm_or_ps(_mm_or_ps(_mm_cmplt_ps(d1, zero), _mm_cmplt_ps(d2, zero)), _mm_cmplt_ps(d3, zero));
    const __m128 hasPos =
        _mm_or_ps(_mm_or_ps(_mm_cmpgt_ps(d1, zero), _mm_cmpgt_ps(d2, zero)), _mm_cmpgt_ps(d3, zero));
    const __m128 rejected = _mm_or_ps(_mm_or_ps(outside, onLine), _mm_and_ps(hasNeg, hasPos));
    return _mm_movemask_ps(rejected) != 0xF;
}

// Four listed triangles (twelve entries, every one naming a point) gathered into lanes.
inline bool AnyOfFourListedContains(__m128 px, __m128 py, const Vec2* v, const uint32_t* e) {
    const __m128 a01 = LoadPair(v, e[0], e[3]), a23 = LoadPair(v, e[6], e[9]);
    const __m128 b01 = LoadPair(v, e[1], e[4]), b23 = LoadPair(v, e[7], e[10]);
    const __m128 c01 = LoadPair(v, e[2], e[5]), c23 = LoadPair(v, e[8], e[11]);
    return AnyOfFourContains(
        px, py, _mm_shuffle_ps(a01, a23, _MM_SHUFFLE(2, 0, 2, 0)),
        _mm_shuffle_ps(a01, a23, _MM_SHUFFLE(3, 1, 3, 1)), _mm_shuffle_ps(b01, b23, _MM_SHUFFLE(2, 0, 2, 0)),
        _mm_shuffle_ps(b01, b23, _MM_SHUFFLE(3, 1, 3, 1)), _mm_shuffle_ps(c01, c23, _MM_SHUFFLE(2, 0, 2, 0)),
        _mm_shuffle_ps(c01, c23, _MM_SHUFFLE(3, 1, 3, 1)));
}
#endif
} // namespace

bool Math::AnyTriangleContainsPoint(Vec2 p, std::span<const Vec2> points,
                                    std::span<const int32_t> triangles) {
    const Vec2* v = points.data();
    const uint32_t n = uint32_t(points.size());
    const int32_t* t = triangles.data();
    const size_t count = triangles.size() / 3 * 3;
    size_t k = 0;
#if defined(__SSE2__)
    const __m128 px = _mm_set1_ps(p.x), py = _mm_set1_ps(p.y);
    for (; k + 12 <= count; k += 12) {
        uint32_t e[12];
        uint32_t bad = 0;
        for (int q = 0; q < 12; ++q) {
            e[q] = uint32_t(t[k + size_t(q)]);
            bad |= uint32_t(e[q] >= n);
        }
        if (bad) {
            // A group with an entry naming no point: its triangles one by one (lists the parser
            // accepted never get here).
            for (size_t q = 0; q < 12; q += 3)
                if (ListedTriangleContains(p, v, n, t + k + q))
                    return true;
            continue;
        }
        if (AnyOfFourListedContains(px, py, v, e))
            return true;
    }
#endif
    for (; k < count; k += 3)
        if (ListedTriangleContains(p, v, n, t + k))
            return true;
    return false;
}

#if defined(PACKED_LANES_WIDE)
namespace {
// Whether this processor and its system run AVX, decided before main (the detection must be
// initialised first when called from a static initialiser).
const bool hasAvx = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();

PACKED_LANES_WIDE_TARGET bool AnyPackedContainsAvx(Vec2 p, const Math::TriangleGroup* g, size_t count) {
    __m256 px, py;
    PackedTriangleLanes::Broadcast(_mm_setr_ps(p.x, p.y, 0, 0), px, py);
    return PackedTriangleLanes::AnyGroupHolds(px, py, g, count);
}
} // namespace
#endif

bool Math::HasWideLanes() {
#if defined(PACKED_LANES_WIDE)
    return hasAvx;
#else
    return false;
#endif
}

size_t Math::PackTriangles(std::span<const Vec2> points, std::span<const int32_t> triangles,
                           std::vector<TriangleGroup>& out) {
    struct Listed {
        uint32_t i, j, m;
        double area;
    };
    std::vector<Listed> listed;
    listed.reserve(triangles.size() / 3);
    const uint32_t n = uint32_t(points.size());
    for (size_t k = 0; k + 3 <= triangles.size(); k += 3) {
        const uint32_t i = uint32_t(triangles[k]), j = uint32_t(triangles[k + 1]),
                       m = uint32_t(triangles[k + 2]);
        if ((i >= n) | (j >= n) | (m >= n))
            continue;
        const Vec2 a = points[i], b = points[j], c = points[m];
        const double area =
            std::abs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x));
        // NaN areas (non-finite points) go last; the order changes no answer.
        listed.push_back({i, j, m, area == area ? area : -1.0});
    }
    // Largest first (see the header); equal areas keep list order.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Listed& x, const Listed& y) { return x.area > y.area; });
    const size_t first = out.size();
    size_t lane = 0;
    for (const Listed& t : listed) {
        if (lane == 0)
            out.emplace_back();
        TriangleGroup& g = out.back();
        g.ax[lane] = points[t.i].x, g.ay[lane] = points[t.i].y;
        g.bx[lane] = points[t.j].x, g.by[lane] = points[t.j].y;
        g.cx[lane] = points[t.m].x, g.cy[lane] = points[t.m].y;
        lane = (lane + 1) % TriangleGroup::Lanes;
    }
    if (lane != 0) {
        TriangleGroup& g = out.back();
        for (; lane < TriangleGroup::Lanes; ++lane) {
            g.ax[lane] = g.ax[0], g.ay[lane] = g.ay[0];
            g.bx[lane] = g.bx[0], g.by[lane] = g.by[0];
            g.cx[lane] = g.cx[0], g.cy[lane] = g.cy[0];
        }
    }
    return out.size() - first;
}

bool Math::AnyPackedTriangleContainsPoint(Vec2 p, std::span<const TriangleGroup> groups, bool wideLanes) {
#if defined(PACKED_LANES_WIDE)
    if (hasAvx && wideLanes)
        return AnyPackedContainsAvx(p, groups.data(), groups.size());
#endif
    (void)wideLanes;
#if defined(__SSE2__)
    const __m128 px = _mm_set1_ps(p.x), py = _mm_set1_ps(p.y);
    for (const TriangleGroup& g : groups)
        for (size_t half = 0; half < TriangleGroup::Lanes; half += 4)
            if (AnyOfFourContains(px, py, _mm_load_ps(g.ax + half), _mm_load_ps(g.ay + half),
                                  _mm_load_ps(g.bx + half), _mm_load_ps(g.by + half),
                                  _mm_load_ps(g.cx + half), _mm_load_ps(g.cy + half)))
                return true;
#else
    for (const TriangleGroup& g : groups)
        for (size_t k = 0; k < TriangleGroup::Lanes; ++k)
            if (ContainsBranchless(p, {g.ax[k], g.ay[k]}, {g.bx[k], g.by[k]}, {g.cx[k], g.cy[k]}))
                return true;
#endif
    return false;
}

} // namespace Cobaltine
