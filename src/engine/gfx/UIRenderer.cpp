#include "engine/gfx/UIRenderer.h"

#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/gfx/OffscreenCanvas.h"
#include "engine/gfx/Outline.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

using Cobaltine::RectF;
using Cobaltine::RgbaColor;
using Cobaltine::Vec2;

namespace {
uint8_t ToByte(float v) {
    // Out-of-range colours clamp instead of wrapping; NaN becomes 0 (max(0, NaN) is 0).
    return uint8_t(std::min(1.0f, std::max(0.0f, v)) * 255.0f + 0.5f);
}

Rgba8 ToBytes(const RgbaColor& a) {
    return {ToByte(a.r), ToByte(a.g), ToByte(a.b), ToByte(a.a)};
}

Rgba8 Multiply(const RgbaColor& a, const RgbaColor& b) {
    return {ToByte(a.r * b.r), ToByte(a.g * b.g), ToByte(a.b * b.b), ToByte(a.a * b.a)};
}

// Rebuilds every Prune-th pass.
constexpr uint64_t PruneInterval = 64;

PixelRect ToPixels(const RectF& r) {
    // Rounded edges, so masks that share an edge share the pixel boundary too.
    const int x0 = int(std::lround(r.x)), y0 = int(std::lround(r.y));
    const int x1 = int(std::lround(r.XMax())), y1 = int(std::lround(r.YMax()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Converts mesh mapped by m, coloured by colourOf(vertex), offset in local space first, into out;
// indices relative to the first vertex, triangles with an index outside the mesh dropped (a bad
// index from a mesh builder is not drawn).
template <class ColourOf>
void Convert(const UIMesh& mesh, const Affine2D& m, Vec2 offset, ColourOf colourOf,
             std::vector<DrawVertex>& verts, std::vector<uint32_t>& indices) {
    const size_t n = mesh.vertices.size();
    verts.resize(n);
    const Affine2D t = m * Affine2D::Translation(offset);
    for (size_t i = 0; i < n; ++i) {
        const UIVertex& v = mesh.vertices[i];
        verts[i].position = t.Apply(Vec2(v.position.x, v.position.y));
        verts[i].color = colourOf(v);
        verts[i].uv = v.uv;
    }
    const uint32_t count = uint32_t(n);
    indices.clear();
    indices.reserve(mesh.indices.size());
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a < count && b < count && c < count)
            indices.insert(indices.end(), {a, b, c});
    }
}

void Append(DrawList& list, const std::vector<DrawVertex>& verts, const std::vector<uint32_t>& indices) {
    uint32_t base = 0;
    DrawVertex* out = list.AppendVertices(verts.size(), base);
    std::copy(verts.begin(), verts.end(), out);
    uint32_t* idx = list.AppendIndices(indices.size());
    for (size_t i = 0; i < indices.size(); ++i)
        idx[i] = base + indices[i];
}
} // namespace

void UIRenderer::RebuildDirtyMeshes(const Scene& scene) {
    std::vector<Canvas::DrawEntry> all;
    for (Canvas* c : Canvas::RootCanvases(scene))
        c->CollectGraphics(all);
    for (auto& e : all)
        if (e.graphic->VerticesDirty())
            e.graphic->Mesh();
}

void UIRenderer::AppendScene(const Scene& scene, DrawList& list) {
    for (Canvas* c : Canvas::RootCanvases(scene))
        if (!c->Object().GetComponent<OffscreenCanvas>())
            AppendCanvas(*c, list);
}

void UIRenderer::AppendCanvas(const Canvas& canvas, DrawList& list) {
    entries.clear();
    canvas.CollectGraphics(entries);
    AppendEntries(list);
}

void UIRenderer::AppendSubtree(const GameObject& root, DrawList& list) {
    entries.clear();
    Canvas::CollectGraphics(root, entries);
    AppendEntries(list);
}

void UIRenderer::AppendEntries(DrawList& list) {
    ++pass;
    for (const Canvas::DrawEntry& e : entries) {
        Graphic* g = e.graphic;
        if (e.tint.a <= 0)
            continue; // fully faded: nothing to see
        PixelRect clip;
        if (e.clipped) {
            clip = ToPixels(e.clipRect);
            if (clip.Empty())
                continue;
        }
        const RectTransform* rt = g->GetRectTransform();
        if (!rt)
            continue;
        const UIMesh& mesh = g->Mesh();
        if (mesh.Empty())
            continue;
        const Affine2D m = rt->LocalToScreenMatrix();
        list.SetState(g->MainTexture(), e.clipped ? &clip : nullptr);
        if (const Outline* o = g->Object().GetComponent<Outline>(); o && o->Enabled()) {
            const Vec2 d = o->EffectDistance();
            const RgbaColor oc = o->EffectColor();
            const bool useAlpha = o->UseGraphicAlpha();
            const float fade = e.tint.a;
            auto colourOf = [&](const UIVertex& v) {
                const float a = oc.a * fade * (useAlpha ? v.color.a : 1.0f);
                return Rgba8{ToByte(oc.r), ToByte(oc.g), ToByte(oc.b), ToByte(a)};
            };
            for (Vec2 off : {Vec2(d.x, d.y), Vec2(d.x, -d.y), Vec2(-d.x, d.y), Vec2(-d.x, -d.y)}) {
                Convert(mesh, m, off, colourOf, outlineVertices, outlineIndices);
                Append(list, outlineVertices, outlineIndices);
            }
        }
        Converted& c = cache[g];
        const uint64_t serial = rt->PlacementSerial();
        if (c.placementSerial != serial || c.meshVersion != g->MeshVersion() || !(c.tint == e.tint) ||
            !(c.matrix == m)) {
            const RgbaColor tint = e.tint;
            if (tint == RgbaColor::White())
                Convert(
                    mesh, m, Vec2(0, 0), [](const UIVertex& v) { return ToBytes(v.color); }, c.vertices,
                    c.indices);
            else
                Convert(
                    mesh, m, Vec2(0, 0), [&](const UIVertex& v) { return Multiply(v.color, tint); },
                    c.vertices, c.indices);
            c.invisible = std::all_of(c.vertices.begin(), c.vertices.end(),
                                      [](const DrawVertex& v) { return v.color.a == 0; });
            c.placementSerial = serial;
            c.meshVersion = g->MeshVersion();
            c.tint = e.tint;
            c.matrix = m;
        }
        c.lastPass = pass;
        if (c.invisible)
            continue; // every vertex fully transparent: colours multiply texels, nothing shows
        Append(list, c.vertices, c.indices);
        ++graphicsDrawn;
    }
    if (pass % PruneInterval == 0)
        Prune();
}

void UIRenderer::Prune() {
    // Entries of graphics not drawn for a while (hidden, or destroyed: the pointer is only a key).
    for (auto it = cache.begin(); it != cache.end();)
        it = pass - it->second.lastPass > PruneInterval ? cache.erase(it) : std::next(it);
}

bool UIRenderer::RenderToTexture(const GameObject& root, Texture& target, std::optional<RgbaColor> clearColor,
                                 ReadBack readBack) {
    Renderer* r = Renderer::Current();
    if (!r) {
        Cobaltine::LogError("[UIRenderer] RenderToTexture needs a renderer; none is running");
        return false;
    }
    DrawList list;
    AppendSubtree(root, list);
    return r->DrawToTexture(list, target, clearColor, readBack);
}

bool UIRenderer::RenderCamera(const Scene& scene, const Camera& camera, ReadBack readBack) {
    Renderer* r = Renderer::Current();
    if (!r) {
        Cobaltine::LogError("[UIRenderer] RenderCamera needs a renderer; none is running");
        return false;
    }
    Texture* target = camera.TargetTexture();
    if (!target) {
        Cobaltine::LogError("[UIRenderer] The camera has no target texture to render into");
        return false;
    }
    DrawList list;
    for (Canvas* c : Canvas::RootCanvases(scene))
        if (c->WorldCamera() == &camera)
            AppendCanvas(*c, list);
    return r->DrawToTexture(list, *target, camera.BackgroundColor(), readBack);
}

} // namespace Engine
