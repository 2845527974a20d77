/*
 * Evaluates a curve through keyframes by cubic interpolation, holding the end values outside the
 * keys' range. The constructor and AddKey keep the keys sorted by time with no time used twice,
 * and Evaluate depends on both for its search and its division. MoveKey goes through AddKey to
 * keep that order.
 */
#include "ui/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Cobaltine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> list)
    : AnimationCurve(std::vector<Keyframe>(list)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> list) {
    // Stable sort, then drop later duplicates: "first key at a time wins" is what AddKey does too.
    std::stable_sort(list.begin(), list.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    for (const Keyframe& k : list)
        if (keys.empty() || keys.back().time != k.time)
            keys.push_back(k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero in the slope, so the curve becomes one key holding v0.
    if (t0 == t1)
        return AnimationCurve({Keyframe(t0, v0)});
    const float slope = (v1 - v0) / (t1 - t0);
    // Giving both ends the line's own slope makes the cubic a straight line: from (0, 0) to (2,
    // 10) the slope is 5, and t = 1 gives 5.
    return AnimationCurve({Keyframe(t0, v0, slope, slope), Keyframe(t1, v1, slope, slope)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1)
        return AnimationCurve({Keyframe(t0, v0)});
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty())
        return 0;
    // NaN fails both range checks below, and the search would then return end(), which must not be
    // dereferenced.
    if (std::isnan(t))
        return keys.front().value;
    if (t <= keys.front().time)
        return keys.front().value;
    if (t >= keys.back().time)
        return keys.back().value;
    // First key strictly after t; the segment is [hi - 1, hi].
    auto hi =
        std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& a = *(hi - 1);
    const Keyframe& b = *hi;
    // A tangent that is not finite makes the segment a step: a's value holds until b's time, when
    // b's value takes over.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent))
        return a.value;
    const float dt = b.time - a.time;
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Cubic Hermite basis on the unit interval; slopes are scaled by the segment length.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // With values 0 and 10, flat tangents and s = 0.25, h01 is 0.15625 and the result 1.5625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

// Returns the new key's index, or -1 for a NaN or already used time. Keys after it move up by one,
// so indices held by callers shift.
int AnimationCurve::AddKey(Keyframe key) {
    if (std::isnan(key.time))
        return -1;
    auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Keyframe& k, float x) { return k.time < x; });
    if (at != keys.end() && at->time == key.time)
        return -1;
    const auto inserted = keys.insert(at, key);
    return int(inserted - keys.begin());
}

int AnimationCurve::MoveKey(int index, Keyframe key) {
    if (index < 0 || index >= Length())
        return -1;
    const Keyframe old = keys[size_t(index)];
    // The old key is removed first so that a key may keep its own time without counting as a
    // duplicate. If AddKey refuses the new one, the old key goes back to the same index and the
    // order is unchanged.
    keys.erase(keys.begin() + index);
    const int placed = AddKey(key);
    if (placed < 0)
        keys.insert(keys.begin() + index, old);
    return placed;
}

bool AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= Length())
        return false;
    keys.erase(keys.begin() + index);
    return true;
}

} // namespace Cobaltine
