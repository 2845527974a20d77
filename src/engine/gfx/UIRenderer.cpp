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

// Converts vertices [from, to) of mesh, mapped by t and coloured by colourOf(vertex), into verts.
template <class ColourOf>
void ConvertVertices(const UIMesh& mesh, const Affine2D& t, ColourOf colourOf, size_t from, size_t to,
                     DrawVertex* verts) {
    for (size_t i = from; i < to; ++i) {
        const UIVertex& v = mesh.vertices[i];
        verts[i].position = t.Apply(Vec2(v.position.x, v.position.y));
        verts[i].color = colourOf(v);
        verts[i].uv = v.uv;
    }
}

// Converts mesh mapped by m, coloured by colourOf(vertex), offset in local space first, into out;
// indices relative to the first vertex, those of the groups the graphic hides left out, and
// triangles with an index outside the mesh dropped (a bad index from a mesh builder is not drawn).
template <class ColourOf>
void Convert(const UIMesh& mesh, const Affine2D& m, Vec2 offset, ColourOf colourOf, const IndexGroups& groups,
             std::vector<DrawVertex>& verts, std::vector<uint32_t>& indices) {
    const size_t n = mesh.vertices.size();
    verts.resize(n);
    ConvertVertices(mesh, m * Affine2D::Translation(offset), colourOf, 0, n, verts.data());
    const uint32_t count = uint32_t(n);
    indices.clear();
    indices.reserve(mesh.indices.size());
    ForEachDrawnRun(groups, mesh.indices.size() / 3 * 3, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; i += 3) {
            const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            if (a < count && b < count && c < count)
                indices.insert(indices.end(), {a, b, c});
        }
    });
}

// Calls f with the colour conversion of a graphic drawn with tint.
template <class F> void WithColourOf(const RgbaColor& tint, F f) {
    if (tint == RgbaColor::White())
        f([](const UIVertex& v) { return ToBytes(v.color); });
    else
        f([&](const UIVertex& v) { return Multiply(v.color, tint); });
}

// Appends the vertices and the runs of indices that groups leave in (none: all of them).
void Append(DrawList& list, const std::vector<DrawVertex>& verts, const std::vector<uint32_t>& indices,
            const IndexGroups& groups = {}) {
    uint32_t base = 0;
    DrawVertex* out = list.AppendVertices(verts.size(), base);
    std::copy(verts.begin(), verts.end(), out);
    uint32_t* idx = list.AppendIndices(indices.size());
    uint32_t* next = idx;
    ForEachDrawnRun(groups, indices.size(), [&](size_t from, size_t to) {
        const uint32_t* in = indices.data() + from;
        const size_t n = to - from;
        for (size_t k = 0; k < n; ++k)
            next[k] = base + in[k];
        next += n;
    });
    list.DropLastIndices(indices.size() - size_t(next - idx));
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

void UIRenderer::PrepareGraphic(Graphic& g) {
    const auto it = cache.find(&g);
    if (it == cache.end())
        return;
    Converted& c = it->second;
    if (c.meshVersion == g.MeshVersion() && !g.VerticesDirty())
        return;
    // A mesh not due for a rebuild is taken as built: checking the rect's size walks the rect
    // tree, which every drawn frame does for every graphic whether its mesh changed or not, and a
    // size change rebuilds the mesh in that frame's Prepare, which then converts it whole.
    const UIMesh& mesh = g.VerticesDirty() ? g.Mesh() : g.BuiltMesh();
    if (c.meshVersion == g.MeshVersion())
        return;
    if (c.buildVersion != g.MeshBuildVersion() || !ConvertEdits(c, g, mesh))
        ConvertWhole(c, mesh, g.HiddenIndexGroups());
    c.meshVersion = g.MeshVersion();
    c.buildVersion = g.MeshBuildVersion();
}

UIRenderer::Converted* UIRenderer::Prepare(const Canvas::DrawEntry& e, const UIMesh*& meshOut, Affine2D& m) {
    Graphic* g = e.graphic;
    if (e.tint.a <= 0)
        return nullptr; // fully faded: nothing to see
    if (e.clipped && ToPixels(e.clipRect).Empty())
        return nullptr;
    const RectTransform* rt = g->GetRectTransform();
    if (!rt)
        return nullptr;
    const UIMesh& mesh = g->Mesh();
    if (mesh.Empty())
        return nullptr;
    meshOut = &mesh;
    m = rt->LocalToScreenMatrix();
    Converted& c = cache[g];
    const uint64_t serial = rt->PlacementSerial();
    const bool samePlace = c.placementSerial == serial && c.tint == e.tint && c.matrix == m;
    if (!samePlace || c.meshVersion != g->MeshVersion()) {
        c.placementSerial = serial;
        c.tint = e.tint;
        c.matrix = m;
        if (!samePlace || c.buildVersion != g->MeshBuildVersion() || !ConvertEdits(c, *g, mesh))
            ConvertWhole(c, mesh, g->HiddenIndexGroups());
        c.meshVersion = g->MeshVersion();
        c.buildVersion = g->MeshBuildVersion();
    }
    c.lastPass = pass;
    return &c;
}

void UIRenderer::ConvertWhole(Converted& c, const UIMesh& mesh, const IndexGroups& groups) {
    const size_t n = mesh.vertices.size();
    c.indexCount = mesh.indices.size();
    c.indicesExact = c.indexCount % 3 == 0 &&
                     std::all_of(mesh.indices.begin(), mesh.indices.end(), [n](uint32_t i) { return i < n; });
    if (c.indicesExact) {
        std::vector<uint32_t>().swap(c.indices); // the mesh's own are drawn
        c.vertices.resize(n);
        WithColourOf(c.tint, [&](auto colourOf) {
            ConvertVertices(mesh, c.matrix, colourOf, 0, n, c.vertices.data());
        });
    } else {
        WithColourOf(c.tint, [&](auto colourOf) {
            // Converted indices no longer line up with the groups: the hidden ones are left out
            // here, and any change of them converts the mesh again (ConvertEdits declines).
            Convert(mesh, c.matrix, Vec2(0, 0), colourOf, groups, c.vertices, c.indices);
        });
    }
    verticesConverted += n;
    c.visibleVertices = size_t(std::count_if(c.vertices.begin(), c.vertices.end(),
                                             [](const DrawVertex& v) { return v.color.a != 0; }));
}

bool UIRenderer::ConvertEdits(Converted& c, const Graphic& g, const UIMesh& mesh) {
    const size_t oldVertices = c.vertices.size(), oldIndices = c.indexCount;
    const size_t n = mesh.vertices.size(), indexCount = mesh.indices.size();
    if (!c.indicesExact || n < oldVertices || indexCount < oldIndices || indexCount % 3 != 0 ||
        !g.MeshEditsSince(c.meshVersion, edits))
        return false;
    // Every index the edits wrote (and every appended one) must name a vertex, or the whole
    // conversion would drop its triangle and the mesh's indices could not be drawn as they are.
    auto valid = [&](size_t from, size_t to) {
        // A reduction without an early exit and without a chain of compares, so it runs vectorised
        // at the speed of reading the indices.
        const uint32_t* idx = mesh.indices.data();
        const uint32_t count = uint32_t(n);
        uint32_t outside = 0;
        for (size_t i = from; i < to; ++i)
            outside |= uint32_t(idx[i] >= count);
        return outside == 0;
    };
    for (const MeshSpan& s : edits) {
        if (s.indicesBelow != 0 && s.indicesBelow <= n)
            continue; // checked by the graphic as it wrote them
        if (!valid(s.firstIndex, std::min<size_t>(size_t(s.firstIndex) + s.indexCount, oldIndices)))
            return false;
    }
    if (!valid(oldIndices, indexCount))
        return false;
    c.indexCount = indexCount;

    c.vertices.resize(n);
    WithColourOf(c.tint, [&](auto colourOf) {
        auto convert = [&](size_t from, size_t to) {
            for (size_t i = from; i < std::min(to, oldVertices); ++i)
                c.visibleVertices -= c.vertices[i].color.a != 0;
            ConvertVertices(mesh, c.matrix, colourOf, from, to, c.vertices.data());
            verticesConverted += to > from ? to - from : 0;
            for (size_t i = from; i < to; ++i)
                c.visibleVertices += c.vertices[i].color.a != 0;
        };
        // A vertex's alpha decides whether it shows, so the count of visible ones follows colours.
        auto recolour = [&](size_t from, size_t to) {
            DrawVertex* out = c.vertices.data();
            const UIVertex* in = mesh.vertices.data();
            size_t visibleBefore = 0, visibleAfter = 0;
            for (size_t i = from; i < to; ++i) {
                visibleBefore += out[i].color.a != 0;
                out[i].color = colourOf(in[i]);
                visibleAfter += out[i].color.a != 0;
            }
            c.visibleVertices = c.visibleVertices - visibleBefore + visibleAfter;
            verticesConverted += to > from ? to - from : 0;
        };
        for (const MeshSpan& s : edits) {
            if (s.firstVertex >= oldVertices)
                continue;
            const size_t to = std::min<size_t>(size_t(s.firstVertex) + s.vertexCount, oldVertices);
            if (s.colorsOnly)
                recolour(s.firstVertex, to);
            else
                convert(s.firstVertex, to);
        }
        convert(oldVertices, n);
    });
    return true;
}

void UIRenderer::AppendEntries(DrawList& list) {
    ++pass;
    for (const Canvas::DrawEntry& e : entries) {
        const UIMesh* mesh = nullptr;
        Affine2D m;
        Converted* c = Prepare(e, mesh, m);
        if (!c)
            continue;
        Graphic* g = e.graphic;
        PixelRect clip;
        if (e.clipped)
            clip = ToPixels(e.clipRect);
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
                Convert(*mesh, m, off, colourOf, g->HiddenIndexGroups(), outlineVertices, outlineIndices);
                Append(list, outlineVertices, outlineIndices);
            }
        }
        if (c->visibleVertices == 0)
            continue; // every vertex fully transparent: colours multiply texels, nothing shows
        if (c->indicesExact)
            Append(list, c->vertices, mesh->indices, g->HiddenIndexGroups());
        else
            Append(list, c->vertices, c->indices);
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
