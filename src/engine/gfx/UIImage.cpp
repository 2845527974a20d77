#include "engine/gfx/UIImage.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Engine {

using Cobaltine::RectF;
using Cobaltine::RgbaColor;
using Cobaltine::Vec2;
using Cobaltine::Vec3;

namespace {
// Largest gap between the true curve and its polygon, in pixels.
constexpr float CurveTolerance = 0.25f;

int SegmentsFor(float radiusPixels, float angle, int minimum, int maximum) {
    if (radiusPixels <= CurveTolerance)
        return minimum;
    const float step = 2.0f * std::acos(std::max(-1.0f, 1.0f - CurveTolerance / radiusPixels));
    const int n = step > 0 ? int(std::ceil(angle / step)) : maximum;
    return std::clamp(n, minimum, maximum);
}

struct EdgePoint {
    Vec2 position; // on the shape's edge
    Vec2 normal;   // outward, unit length
};

// The inner corners of a convex outline (mesh vertices first, first + 2, ... in outline order, n of
// them) as triangles between its two chains from the lowest corner to the highest, each joining the
// next corner up on one chain to the current corner of the other. Every triangle then spans a thin
// band across the shape: the software renderer tests every pixel of a triangle's bounding box, and a
// fan from the centre made each of its thin triangles test a quarter of the shape or more. Both
// cover the same polygon, so the pixels are the same.
void FillInterior(UIMesh& mesh, uint32_t first, uint32_t n) {
    if (n < 3)
        return;
    auto y = [&](uint32_t i) { return mesh.vertices[first + 2 * i].position.y; };
    auto vertex = [&](uint32_t i) { return first + 2 * i; };
    uint32_t lowest = 0;
    for (uint32_t i = 1; i < n; ++i)
        if (y(i) < y(lowest))
            lowest = i;
    // Forward walks the outline's order, backward against it. Each triangle cuts a corner off the
    // convex rest of the outline, so any order of steps makes a triangulation; the lower next
    // corner goes first to keep the bands thin.
    uint32_t forward = (lowest + 1) % n, backward = (lowest + n - 1) % n;
    mesh.AddTriangle(vertex(lowest), vertex(forward), vertex(backward));
    for (uint32_t made = 1; made + 2 < n; ++made) {
        const uint32_t nextForward = (forward + 1) % n, nextBackward = (backward + n - 1) % n;
        if (y(nextForward) <= y(nextBackward)) {
            mesh.AddTriangle(vertex(forward), vertex(nextForward), vertex(backward));
            forward = nextForward;
        } else {
            mesh.AddTriangle(vertex(backward), vertex(forward), vertex(nextBackward));
            backward = nextBackward;
        }
    }
}

// A convex outline (counter-clockwise) filled inside, with a fringe of `feather` local units that
// fades from the colour inside to transparent outside, centred on the edge.
void FillConvex(UIMesh& mesh, const std::vector<EdgePoint>& edge, float feather, const RgbaColor& color,
                const RectF& r) {
    auto uvOf = [&](Vec2 p) {
        return Vec2(r.width > 0 ? (p.x - r.x) / r.width : 0, r.height > 0 ? (p.y - r.y) / r.height : 0);
    };
    RgbaColor outside = color;
    outside.a = 0;
    const uint32_t first = uint32_t(mesh.vertices.size());
    const float half = feather * 0.5f;
    for (const EdgePoint& e : edge) {
        const Vec2 in = e.position - e.normal * half, out = e.position + e.normal * half;
        mesh.AddVertex(Vec3(in, 0), color, uvOf(in));
        mesh.AddVertex(Vec3(out, 0), outside, uvOf(out));
    }
    const uint32_t n = uint32_t(edge.size());
    FillInterior(mesh, first, n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t j = (i + 1) % n;
        const uint32_t in0 = first + 2 * i, out0 = in0 + 1, in1 = first + 2 * j, out1 = in1 + 1;
        mesh.AddTriangle(in0, out0, out1);
        mesh.AddTriangle(in0, out1, in1);
    }
}
} // namespace

void UIImage::SetShape(Shape s) {
    if (s == shape)
        return;
    shape = s;
    SetVerticesDirty();
}

void UIImage::SetCornerRadius(float r) {
    r = std::max(0.0f, r);
    if (r == cornerRadius)
        return;
    cornerRadius = r;
    SetVerticesDirty();
}

float UIImage::PixelsPerUnit() const {
    const RectTransform* rt = GetRectTransform();
    if (!rt)
        return 1;
    const float det = std::fabs(rt->LocalToScreenMatrix().Determinant());
    return det > 0 && std::isfinite(det) ? std::sqrt(det) : 1.0f;
}

void UIImage::OnPopulateMesh(UIMesh& mesh) {
    const RectTransform* rt = GetRectTransform();
    const RectF r = rt->Rect();
    if (r.width <= 0 || r.height <= 0)
        return;
    const float ppu = PixelsPerUnit();
    const float feather = 1.0f / ppu; // one screen pixel
    const RgbaColor color = Color();
    constexpr float Pi = std::numbers::pi_v<float>;
    std::vector<EdgePoint> edge;

    if (shape == Shape::Circle) {
        const float radius = std::min(r.width, r.height) * 0.5f;
        const Vec2 centre = r.Center();
        const int n = SegmentsFor(radius * ppu, 2 * Pi, 12, 256);
        edge.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            const float a = 2 * Pi * float(i) / float(n);
            const Vec2 dir(std::cos(a), std::sin(a));
            edge.push_back({centre + dir * radius, dir});
        }
        FillConvex(mesh, edge, feather, color, r);
        return;
    }

    const float radius = std::min(cornerRadius, std::min(r.width, r.height) * 0.5f);
    if (radius * ppu < 0.5f) { // square corners: a plain quad, crisp edges need no fringe
        Graphic::OnPopulateMesh(mesh);
        return;
    }
    const int n = SegmentsFor(radius * ppu, Pi / 2, 2, 64);
    const Vec2 centres[4] = {{r.XMax() - radius, r.y + radius},
                             {r.XMax() - radius, r.YMax() - radius},
                             {r.x + radius, r.YMax() - radius},
                             {r.x + radius, r.y + radius}};
    edge.reserve(size_t(4 * (n + 1)));
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -Pi / 2 + float(corner) * Pi / 2; // counter-clockwise from bottom-right
        for (int i = 0; i <= n; ++i) {
            const float a = start + (Pi / 2) * float(i) / float(n);
            const Vec2 dir(std::cos(a), std::sin(a));
            edge.push_back({centres[corner] + dir * radius, dir});
        }
    }
    FillConvex(mesh, edge, feather, color, r);
}

bool UIImage::IsRaycastLocationValid(Vec2 p) const {
    const RectTransform* rt = GetRectTransform();
    if (!rt)
        return false;
    const RectF r = rt->Rect();
    if (shape == Shape::Circle) {
        const float radius = std::min(r.width, r.height) * 0.5f;
        return (p - r.Center()).Length() <= radius;
    }
    const float radius = std::min(cornerRadius, std::min(r.width, r.height) * 0.5f);
    if (radius <= 0)
        return true;
    // Distance to the rect shrunk by the radius must be within the radius.
    const float dx = std::max({r.x + radius - p.x, 0.0f, p.x - (r.XMax() - radius)});
    const float dy = std::max({r.y + radius - p.y, 0.0f, p.y - (r.YMax() - radius)});
    return dx * dx + dy * dy <= radius * radius;
}

} // namespace Engine
