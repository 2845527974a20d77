/*
 * Draws a ring as two arcs in one mesh, the track first and the fraction over it. The setters
 * store a value and mark the vertices dirty only if it differs; OnPopulateMesh then derives radii
 * and pixel scale from the rect and has AddArc append the strips.
 */
#include "ui/game/ProgressRing.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Cobaltine::Tintwork {
namespace {
constexpr float Pi = std::numbers::pi_v<float>;

// The arc from angle `from` over `sweep` radians (negative: clockwise) between the radii, as a strip
// of quads, with a fringe of `feather` local units fading to transparent across both edges.
void AddArc(Engine::UIMesh& mesh, Vec2 centre, float inner, float outer, float from, float sweep,
            float feather, RgbaColor color, float pixelsPerUnit) {
    if (outer <= inner || sweep == 0)
        return;
    // Enough segments that the polygon strays a quarter pixel at most from the outer circle.
    const float radiusPixels = outer * pixelsPerUnit;
    // A chord spanning angle s strays r * (1 - cos(s / 2)) from its circle; solved for a quarter
    // pixel. At 50 pixels s is about 0.2, so a full circle takes 32 segments.
    const float step =
        radiusPixels > 0.25f ? 2.0f * std::acos(std::max(-1.0f, 1.0f - 0.25f / radiusPixels)) : Pi;
    const int n = std::clamp(int(std::ceil(std::fabs(sweep) / step)), 2, 256);
    RgbaColor clear = color;
    clear.a = 0;
    const float half = feather * 0.5f;
    // Each spoke has four vertices. Radii 40 and 50 with a feather of 1 give 39.5, 40.5, 49.5 and
    // 50.5, transparent at both ends.
    const float radii[4] = {inner - half, inner + half, outer - half, outer + half};
    const RgbaColor colors[4] = {clear, color, color, clear};
    const uint32_t first = uint32_t(mesh.vertices.size());
    for (int i = 0; i <= n; ++i) {
        const float a = from + sweep * float(i) / float(n);
        const Vec2 dir(std::cos(a), std::sin(a));
        for (int k = 0; k < 4; ++k)
            mesh.AddVertex(Vec3(centre + dir * std::max(0.0f, radii[k]), 0), colors[k], Vec2{});
    }
    for (int i = 0; i < n; ++i) {
        // Spokes i and i + 1 bound three bands of two triangles each.
        const uint32_t a = first + uint32_t(4 * i), b = a + 4;
        for (uint32_t k = 0; k < 3; ++k) {
            mesh.AddTriangle(a + k, b + k, b + k + 1);
            mesh.AddTriangle(a + k, b + k + 1, a + k + 1);
        }
    }
}
} // namespace

void ProgressRing::SetFraction(float f) {
    // NaN and infinities count as 0, since a clamp would let NaN through.
    f = std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
    if (f == fraction)
        return;
    fraction = f;
    SetVerticesDirty();
}

void ProgressRing::SetThickness(float t) {
    t = std::max(0.0f, t);
    if (t == thickness)
        return;
    thickness = t;
    SetVerticesDirty();
}

void ProgressRing::SetTrackColor(RgbaColor c) {
    if (c == trackColor)
        return;
    trackColor = c;
    SetVerticesDirty();
}

float ProgressRing::PixelsPerUnit() const {
    const Engine::RectTransform* rt = GetRectTransform();
    if (!rt)
        return 1;
    // The determinant is the area scale, so its root is the length scale: doubling both axes gives
    // 4, hence 2.
    const float det = std::fabs(rt->LocalToScreenMatrix().Determinant());
    return det > 0 && std::isfinite(det) ? std::sqrt(det) : 1.0f;
}

void ProgressRing::OnPopulateMesh(Engine::UIMesh& mesh) {
    const Engine::RectTransform* rt = GetRectTransform();
    const RectF r = rt->Rect();
    const float outer = std::min(r.width, r.height) * 0.5f;
    const float inner = std::max(0.0f, outer - thickness);
    if (outer <= 0 || outer <= inner)
        return;
    const float ppu = PixelsPerUnit();
    const float feather = 1.0f / ppu; // one screen pixel
    const Vec2 centre = r.Center();
    AddArc(mesh, centre, inner, outer, 0, 2 * Pi, feather, trackColor, ppu);
    // Clockwise from the top.
    AddArc(mesh, centre, inner, outer, Pi / 2, -2 * Pi * fraction, feather, Color(), ppu);
}

} // namespace Cobaltine::Tintwork
