#pragma once
// A 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty). Column vectors, so A * B applies B
// first. Used for a rect's local -> parent -> world -> screen mapping; every space is y-up.
#include "common/Types.h"

namespace Engine {

struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine2D Identity() { return {}; }
    static constexpr Affine2D Translation(Cobaltine::Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2D Scale(Cobaltine::Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Counter-clockwise by degrees (y-up).
    static Affine2D Rotation(float degrees);
    // Translation * Rotation * Scale: scale first, then rotate, then move.
    static Affine2D TRS(Cobaltine::Vec2 translation, float degrees, Cobaltine::Vec2 scale);

    constexpr Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr Cobaltine::Vec2 Apply(Cobaltine::Vec2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // A direction or offset: no translation.
    constexpr Cobaltine::Vec2 ApplyVector(Cobaltine::Vec2 v) const {
        return {a * v.x + c * v.y, b * v.x + d * v.y};
    }
    constexpr float Determinant() const { return a * d - b * c; }
    // False for a degenerate transform (a zero scale); out is left unchanged then.
    bool Inverse(Affine2D& out) const;
    constexpr Cobaltine::Vec2 Translation() const { return {tx, ty}; }
    constexpr bool operator==(const Affine2D&) const = default;
};

} // namespace Engine
