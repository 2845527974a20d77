#pragma once
// The packed triangle test (Math::AnyPackedTriangleContainsPoint) on one group of eight triangles in
// 256-bit lanes, inline, for the loops that walk groups (Math.cpp, the region index's lookup).
// Compiled for AVX whatever the rest of the program targets, so it runs only where
// Math::HasWideLanes(); callers are functions with the same target (PACKED_LANES_WIDE_TARGET).
//
// The test is defined on 32-bit products rounded one by one: a translation unit that includes this
// header switches floating-point contraction off (see Math.cpp), and the AVX target has no fused
// multiply-add to contract into.
#include "common/Math.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define PACKED_LANES_WIDE 1
#define PACKED_LANES_WIDE_TARGET __attribute__((target("avx")))
#endif

namespace Cobaltine::PackedTriangleLanes {

#if defined(PACKED_LANES_WIDE)
// The rule's steps for eight triangles, one per lane: reject where the point lies outside the
// triangle's box, where an edge's cross product is zero (on the line of an edge), or where the
// products have both signs. VEX comparisons with the signalling predicates are the SSE ones
// (CMPLTPS is LT_OS, CMPEQPS EQ_OQ); VMINPS/VMAXPS pick operands as std::min/std::max of an
// initializer list do (the running value is the second operand), NaN included.
//
// A shorter way first, from the products alone: a lane whose three products are ordered, non-zero
// and of one sign (their sign bits agree) is held exactly where the rule holds it, if the point
// lies in its box; a lane with products of both signs and none zero or NaN is rejected whatever
// the box. Most lanes of a miss are of that second kind, so the boxes are only looked at when
// some lane is of neither. A lane with a zero product is rejected by the rule; one with a NaN
// product (a vertex at infinity) counts it as neither sign: a group with such a lane in its box is
// decided by the rule's own steps.
PACKED_LANES_WIDE_TARGET inline bool GroupHolds(__m256 px, __m256 py, const Math::TriangleGroup& g) {
    const __m256 ax = _mm256_load_ps(g.ax), ay = _mm256_load_ps(g.ay);
    const __m256 bx = _mm256_load_ps(g.bx), by = _mm256_load_ps(g.by);
    const __m256 cx = _mm256_load_ps(g.cx), cy = _mm256_load_ps(g.cy);
    const __m256 d1 = _mm256_sub_ps(_mm256_mul_ps(_mm256_sub_ps(px, ax), _mm256_sub_ps(cy, ay)),
                                    _mm256_mul_ps(_mm256_sub_ps(py, ay), _mm256_sub_ps(cx, ax)));
    const __m256 d2 = _mm256_sub_ps(_mm256_mul_ps(_mm256_sub_ps(px, bx), _mm256_sub_ps(ay, by)),
                                    _mm256_mul_ps(_mm256_sub_ps(ax, bx), _mm256_sub_ps(py, by)));
    const __m256 d3 = _mm256_sub_ps(_mm256_mul_ps(_mm256_sub_ps(px, cx), _mm256_sub_ps(by, cy)),
                                    _mm256_mul_ps(_mm256_sub_ps(bx, cx), _mm256_sub_ps(py, cy)));
    const __m256 zero = _mm256_setzero_ps();
    // Zero (either sign) or unordered.
    const __m256 doubtful =
        _mm256_or_ps(_mm256_or_ps(_mm256_cmp_ps(d1, zero, _CMP_EQ_UQ), _mm256_cmp_ps(d2, zero, _CMP_EQ_UQ)),
                     _mm256_cmp_ps(d3, zero, _CMP_EQ_UQ));
    // Sign bits set where d2 or d3 has the other sign than d1.
    const __m256 mixed = _mm256_or_ps(_mm256_xor_ps(d1, d2), _mm256_xor_ps(d1, d3));
    const int oneSigned = ~_mm256_movemask_ps(_mm256_or_ps(doubtful, mixed)) & 0xFF;
    const int zeroOrNaN = _mm256_movemask_ps(doubtful);
    if ((oneSigned | zeroOrNaN) == 0)
        return false;
    const __m256 minX = _mm256_min_ps(cx, _mm256_min_ps(bx, ax));
    const __m256 maxX = _mm256_max_ps(cx, _mm256_max_ps(bx, ax));
    const __m256 minY = _mm256_min_ps(cy, _mm256_min_ps(by, ay));
    const __m256 maxY = _mm256_max_ps(cy, _mm256_max_ps(by, ay));
    const __m256 outside =
        _mm256_or_ps(_mm256_or_ps(_mm256_cmp_ps(px, minX, _CMP_LT_OS), _mm256_cmp_ps(py, minY, _CMP_LT_OS)),
                     _mm256_or_ps(_mm256_cmp_ps(px, maxX, _CMP_GT_OS), _mm256_cmp_ps(py, maxY, _CMP_GT_OS)));
    const int inBox = ~_mm256_movemask_ps(outside) & 0xFF;
    if (oneSigned & inBox)
        return true;
    if ((zeroOrNaN & inBox) == 0)
        return false;
    const __m256 onLine =
        _mm256_or_ps(_mm256_or_ps(_mm256_cmp_ps(d1, zero, _CMP_EQ_OQ), _mm256_cmp_ps(d2, zero, _CMP_EQ_OQ)),
                     _mm256_cmp_ps(d3, zero, _CMP_EQ_OQ));
    const __m256 hasNeg =
        _mm256_or_ps(_mm256_or_ps(_mm256_cmp_ps(d1, zero, _CMP_LT_OS), _mm256_cmp_ps(d2, zero, _CMP_LT_OS)),
                     _mm256_cmp_ps(d3, zero, _CMP_LT_OS));
    const __m256 hasPos =
        _mm256_or_ps(_mm256_or_ps(_mm256_cmp_ps(d1, zero, _CMP_GT_OS), _mm256_cmp_ps(d2, zero, _CMP_GT_OS)),
                     _mm256_cmp_ps(d3, zero, _CMP_GT_OS));
    const __m256 rejected = _mm256_or_ps(_mm256_or_ps(outside, onLine), _mm256_and_ps(hasNeg, hasPos));
    return _mm256_movemask_ps(rejected) != 0xFF;
}

// Whether any of count groups from g holds the point (px, py in every lane).
PACKED_LANES_WIDE_TARGET inline bool AnyGroupHolds(__m256 px, __m256 py, const Math::TriangleGroup* g,
                                                   size_t count) {
    for (const Math::TriangleGroup* end = g + count; g != end; ++g)
        if (GroupHolds(px, py, *g))
            return true;
    return false;
}

// The point (x, y) in the low two lanes of p, each broadcast to eight lanes, without a round trip
// through memory (AVX has no register broadcast).
PACKED_LANES_WIDE_TARGET inline void Broadcast(__m128 p, __m256& px, __m256& py) {
    const __m256 both = _mm256_insertf128_ps(_mm256_castps128_ps256(p), p, 1);
    px = _mm256_permute_ps(both, 0x00);
    py = _mm256_permute_ps(both, 0x55);
}
#endif

} // namespace Cobaltine::PackedTriangleLanes
