#pragma once
// A keyframed curve: value over time, cubic Hermite between neighbouring keys, each key with its own
// incoming and outgoing slope. Outside the key range the curve holds the first or last key's value.
// This is the form every configured easing curve takes (custom tween styles, the popup zoom).
#include <initializer_list>
#include <vector>

namespace Cobaltine {

struct Keyframe {
    float time = 0;
    float value = 0;
    // Slopes (value per unit of time) arriving at and leaving the key. An infinite slope on either
    // side of a segment makes that segment a step: it holds the left key's value until the next key.
    float inTangent = 0;
    float outTangent = 0;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v, float in = 0, float out = 0)
        : time(t), value(v), inTangent(in), outTangent(out) {}
    constexpr bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time, and of two keys at the same time the first is kept.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line through (t0, v0) and (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends, S-shaped between.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // The value at time t; 0 for a curve without keys.
    float Evaluate(float t) const;

    // Inserts a key at its place by time; returns its index, or -1 when a key already sits at that
    // time (the curve is then unchanged).
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Replaces the key at index (re-sorted by its new time); returns its new index, or -1 when the
    // index is out of range or another key sits at the new time.
    int MoveKey(int index, Keyframe key);
    bool RemoveKey(int index);

    const std::vector<Keyframe>& Keys() const { return keys; }
    int Length() const { return int(keys.size()); }
    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys; // sorted by strictly increasing time
};

} // namespace Cobaltine
