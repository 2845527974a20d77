/*
 * Checks a curve of keyframes joined by cubic Hermite segments: its values between and beyond the
 * keys, the slopes on either side of a key, and edits to the key list. Evaluation is compared with
 * expected numbers within a small tolerance, since the results are floats. The edit tests rest on
 * one rule: keys stay sorted by time and no two share a time, so an index returned by an edit is
 * the key's place in time order.
 */
#include "ui/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Cobaltine;

namespace {

struct CurveCase {
    const char* name;
    AnimationCurve curve;
    float t;
    float expected;
};

} // namespace

TEST(AnimationCurve, EvaluatesHermiteSegmentsAndClampsOutsideTheKeys) {
    const float inf = std::numeric_limits<float>::infinity();
    // A rise to 1.2 at 0.7 that settles at 1: the popup-zoom shape.
    const AnimationCurve overshoot({Keyframe(0, 0, 0, 3), Keyframe(0.7f, 1.2f), Keyframe(1, 1)});
    // In the scaled segment, time 0.5 of 2 is u = 0.25, so the value is 4 * 0.15625 = 0.625. In
    // the stepped one, the infinite out tangent keeps the left value 1 even at 0.9, close to the
    // key with value 5.
    const CurveCase cases[] = {
        {"empty curve is zero", AnimationCurve(), 0.5f, 0},
        {"single key is constant", AnimationCurve({Keyframe(0.3f, 4)}), 10, 4},
        {"linear midpoint", AnimationCurve::Linear(0, 0, 1, 1), 0.5f, 0.5f},
        {"linear off origin", AnimationCurve::Linear(2, 10, 4, 20), 2.5f, 12.5f},
        {"before first key holds first value", AnimationCurve::Linear(0, 3, 1, 5), -2, 3},
        {"after last key holds last value", AnimationCurve::Linear(0, 3, 1, 5), 7, 5},
        {"ease in-out midpoint", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        // Flat tangents: h01(0.25) = -2/64 + 3/16.
        {"ease in-out quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"ease in-out scaled segment", AnimationCurve::EaseInOut(0, 0, 2, 4), 0.5f, 0.625f},
        {"key value is hit exactly", overshoot, 0.7f, 1.2f},
        {"overshoot settles on the last key", overshoot, 1, 1},
        {"stepped segment holds left value", AnimationCurve({Keyframe(0, 1, 0, inf), Keyframe(1, 5)}), 0.9f,
         1},
        {"unsorted keys are sorted", AnimationCurve({Keyframe(1, 1, 1, 1), Keyframe(0, 0, 1, 1)}), 0.25f,
         0.25f},
        {"nan time gives the first value", AnimationCurve::Linear(0, 2, 1, 3),
         std::numeric_limits<float>::quiet_NaN(), 2},
    };
    for (const CurveCase& c : cases)
        EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.name;
}

TEST(AnimationCurve, SlopeAtAKeyFollowsItsTangents) {
    // Different in and out slopes at the middle key: the curve bends there.
    const AnimationCurve curve({Keyframe(0, 0, 0, 0), Keyframe(1, 1, 2, -1), Keyframe(2, 0, 0, 0)});
    const float h = 1e-3f;
    // One-sided differences, because the key arrives with slope 2 and leaves with slope -1; a
    // difference across the key would blend the two into about 0.5.
    EXPECT_NEAR((curve.Evaluate(1) - curve.Evaluate(1 - h)) / h, 2, 0.01f);
    EXPECT_NEAR((curve.Evaluate(1 + h) - curve.Evaluate(1)) / h, -1, 0.01f);
}

TEST(AnimationCurve, OvershootingCurveLeavesTheUnitRange) {
    const AnimationCurve curve({Keyframe(0, 0, 0, 3), Keyframe(0.7f, 1.2f), Keyframe(1, 1)});
    float peak = 0;
    // Hundredths land on the key at 0.7, where the curve peaks, so the sampled maximum can reach
    // 1.2.
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, curve.Evaluate(i / 100.0f));
    EXPECT_NEAR(peak, 1.2f, 1e-4f);
    EXPECT_GT(curve.Evaluate(0.85f), 1.0f);
}

TEST(AnimationCurve, AddKeyKeepsOrderAndRefusesATakenTime) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(1, 10), 0);
    // The result is the place in time order: time 0 goes ahead of the key at 1, so the index is 0
    // again.
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(0.5f, 7), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 99), -1);
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_EQ(curve.Keys()[1].value, 7);
    EXPECT_EQ(curve.Keys()[2].time, 1);
}

TEST(AnimationCurve, MoveAndRemoveKeys) {
    AnimationCurve curve({Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 2)});
    // Time 3 lies behind the keys at 1 and 2, so the moved key ends at index 2 and the calls below
    // see the new order.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(3, 3)), 2);
    EXPECT_EQ(curve.Keys().front().time, 1);
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2, 9)), -1) << "another key sits at time 2";
    EXPECT_EQ(curve.Keys().front(), Keyframe(1, 1)) << "a refused move leaves the key";
    EXPECT_EQ(curve.MoveKey(5, Keyframe(0, 0)), -1);
    EXPECT_TRUE(curve.RemoveKey(1));
    EXPECT_FALSE(curve.RemoveKey(7));
    EXPECT_EQ(curve.Length(), 2);
}
