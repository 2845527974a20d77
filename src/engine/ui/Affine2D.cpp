/*
 * Builds rotation and scale-rotate-move matrices and inverts them, working on the six coefficients
 * directly.
 */
#include "engine/ui/Affine2D.h"

#include <cmath>
#include <numbers>

namespace Engine {

using Cobaltine::Vec2;

Affine2D Affine2D::Rotation(float degrees) {
    if (degrees == 0)
        return Identity();
    const double r = double(degrees) * std::numbers::pi / 180.0;
    // At 90 degrees cs is about 0 and sn is 1, so (1, 0) maps to (0, 1).
    const float cs = float(std::cos(r)), sn = float(std::sin(r));
    return {cs, sn, -sn, cs, 0, 0};
}

Affine2D Affine2D::TRS(Vec2 translation, float degrees, Vec2 scale) {
    Affine2D m = Rotation(degrees) * Scale(scale);
    // Neither factor has a translation, so writing it in afterwards equals multiplying by
    // Translation on the left.
    m.tx = translation.x;
    m.ty = translation.y;
    return m;
}

bool Affine2D::Inverse(Affine2D& out) const {
    const float det = Determinant();
    // NaN would pass the size comparison, hence the separate finite check.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f)
        return false;
    const float inv = 1.0f / det;
    Affine2D r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    // Written last, so out may be the transform being inverted.
    out = r;
    return true;
}

} // namespace Engine
