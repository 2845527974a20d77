#pragma once
// Base of everything drawn in a UI tree. A graphic fills a mesh in its rect's local space (pivot
// origin, y up, canvas units); the renderer maps it to the screen with the RectTransform's
// LocalToScreenMatrix(), multiplies vertex colours by the tint of its Canvas::DrawEntry (Tint() and
// inherited group alpha), binds MainTexture() (null = plain white, so vertex colours show
// unchanged) and clips to the entry's clip rect. A disabled graphic (or one on an inactive object)
// is neither drawn nor hit.
//
// The mesh is rebuilt lazily, on the main thread, the next time Mesh() is read after
// SetVerticesDirty(), after the rect's size changed, or after an input the mesh was built from
// outside the graphic changed (MeshInputs: a text label's font atlas, which depends on the canvas
// scale). Subclasses override OnPopulateMesh.
#include "common/Types.h"
#include "engine/Component.h"
#include "engine/ui/UIMesh.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

// The part of a mesh one in-place edit changed: vertices [firstVertex, firstVertex + vertexCount)
// and indices [firstIndex, firstIndex + indexCount). Vertices and indices appended by the edit need
// not be listed: whatever lies past the mesh's earlier end counts as changed. colorsOnly says the
// listed vertices changed only their colours (positions and texture coordinates are as they were),
// so a renderer need not map their positions again. indicesBelow, when not 0, says the graphic
// itself checked while writing the listed indices that each is below it (a vertex count the mesh
// had then; vertices are never removed before a rebuild), so a renderer need not read them again
// to check them; only the graphic's own index writers set it.
struct MeshSpan {
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;
    bool colorsOnly = false;
    uint32_t indicesBelow = 0;
};

// Runs of a mesh's indices that a graphic leaves out of its drawing without rewriting them: group g
// is the indices [starts[g], starts[g + 1]), whole triangles, and a set bit g of `hidden` (bit g % 64
// of word g / 64) leaves it out. Empty: every index is drawn.
struct IndexGroups {
    std::span<const uint32_t> starts; // one per group and one past the last, ascending
    std::span<const uint64_t> hidden; // a bit per group
};

// Calls drawn(from, to) for each run of indices [0, indexCount) that groups leave in, in order.
// Groups that do not fit (a hidden group not ascending, not of whole triangles or past the
// indices) leave everything in: a faulty graphic shows too much rather than nothing.
template <class F> void ForEachDrawnRun(const IndexGroups& groups, size_t indexCount, F&& drawn) {
    const size_t count = groups.starts.empty() ? 0 : groups.starts.size() - 1;
    const size_t words = std::min(groups.hidden.size(), (count + 63) / 64);
    auto eachHidden = [&](auto visit) {
        for (size_t w = 0; w < words; ++w)
            for (uint64_t bits = groups.hidden[w]; bits != 0; bits &= bits - 1) {
                const size_t g = w * 64 + size_t(std::countr_zero(bits));
                if (g >= count)
                    return true;
                if (!visit(size_t(groups.starts[g]), size_t(groups.starts[g + 1])))
                    return false;
            }
        return true;
    };
    size_t at = 0;
    const bool fits = eachHidden([&](size_t from, size_t to) {
        if (from < at || to < from || to > indexCount || from % 3 != 0 || to % 3 != 0)
            return false;
        at = to;
        return true;
    });
    if (!fits) {
        drawn(size_t(0), indexCount);
        return;
    }
    at = 0;
    eachHidden([&](size_t from, size_t to) {
        if (from == to)
            return true; // an empty group leaves nothing out
        if (from > at)
            drawn(at, from);
        at = to;
        return true;
    });
    if (at < indexCount)
        drawn(at, indexCount);
}

class Camera;
class RectTransform;
class Texture; // engine/gfx/Texture.h

class Graphic : public Component {
public:
    Cobaltine::RgbaColor Color() const { return color; }
    // Marks the mesh dirty when the colour changes.
    void SetColor(Cobaltine::RgbaColor c);
    // A multiplier on top of the mesh colours applied by the renderer without a rebuild (Button's
    // pressed and disabled looks). White by default.
    Cobaltine::RgbaColor Tint() const { return tint; }
    void SetTint(Cobaltine::RgbaColor c) { tint = c; }
    // Whether hit testing considers this graphic at all.
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool v) { raycastTarget = v; }
    // The texture drawn with (observer; null draws plain white). Virtual so a text label can answer
    // its font atlas.
    virtual Texture* MainTexture() const { return texture; }
    void SetTexture(Texture* t);

    // Requests a mesh rebuild before the next draw.
    void SetVerticesDirty() { verticesDirty = true; }
    bool VerticesDirty() const { return verticesDirty || MeshInputs() != builtInputs; }
    // The local-space mesh, rebuilt first if dirty or the rect's size changed.
    const UIMesh& Mesh();
    // The mesh as last built and edited, without bringing it up to date (it may be due for a
    // rebuild, or be built for an earlier size of the rect): for reading what that build holds.
    const UIMesh& BuiltMesh() const { return mesh; }
    // Increases on every rebuild and every in-place edit (renderers cache converted meshes by it).
    uint64_t MeshVersion() const { return meshVersion; }
    // The MeshVersion() of the last rebuild: versions after it, up to MeshVersion(), are edits.
    uint64_t MeshBuildVersion() const { return buildVersion; }
    // The spans changed by the in-place edits after `since` (a MeshVersion() of the same build),
    // oldest first, so a renderer can convert only them; false when the edits after `since` are not
    // all known (another build, an edit without a span, or more edits than the log keeps).
    bool MeshEditsSince(uint64_t since, std::vector<MeshSpan>& out) const;
    // At least this many of the latest edits are remembered for MeshEditsSince.
    static constexpr size_t MaxLoggedEdits = 256;
    // Meshes rebuilt from scratch by every graphic of the process so far (changes made in place
    // are not rebuilds), so tests and benchmarks can tell what a change cost. Main thread only.
    static uint64_t TotalRebuilds() { return totalRebuilds; }

    // The rect of this object; nullptr when the object has none (then nothing is drawn or hit).
    RectTransform* GetRectTransform() const;

    // Hit test of a screen point: inside the rect (see RectTransform::ContainsScreenPoint) and
    // accepted by IsRaycastLocationValid.
    bool Raycast(Cobaltine::Vec2 screen, const Camera* camera) const;
    // Index runs the graphic's drawing leaves out (see IndexGroups), read by renderers at every
    // draw; a change of them is announced with DrawnGroupsChanged. None by default.
    virtual IndexGroups HiddenIndexGroups() const { return {}; }

    // Finer test for shapes other than the rect (a circle, a rounded rect); localPoint is in the
    // rect's local space and already inside Rect().
    virtual bool IsRaycastLocationValid(Cobaltine::Vec2 /*localPoint*/) const { return true; }

protected:
    // Fills mesh (already cleared) in local space. The default is one quad covering Rect() in
    // Color() with uvs 0..1.
    virtual void OnPopulateMesh(UIMesh& mesh);
    // The built mesh for a change made in place instead of a rebuild (a few vertices of a large
    // mesh): the mesh is first rebuilt if VerticesDirty() (a change of the rect's size is left to
    // the next Mesh(), whose rebuild draws the same as the edit would), and its version moves on.
    // The caller changes only what `changed` lists and may append vertices and indices (never
    // remove any), so renderers convert that much again, not the whole mesh; it keeps the mesh
    // what a rebuild from the same inputs would draw.
    UIMesh& EditMeshInPlace(const MeshSpan& changed);
    // In-place edits of indices [firstIndex, firstIndex + count) of the built mesh (brought up to
    // date first, as for EditMeshInPlace): each becomes source[k] + add (WriteIndicesInPlace;
    // modulo 2^32, so an add of b - a moves indices based at vertex a to vertex b; source must not
    // lie in this mesh) or value (FillIndicesInPlace). They check while writing that every written
    // index names a vertex and log the span with that check (MeshSpan::indicesBelow), so a renderer
    // does not read the indices again. False, and nothing written, when the range is not inside
    // the mesh's indices.
    bool WriteIndicesInPlace(uint32_t firstIndex, uint32_t count, const uint32_t* source, uint32_t add);
    bool FillIndicesInPlace(uint32_t firstIndex, uint32_t count, uint32_t value);
    // The built mesh is drawn differently without a change of its vertices or indices (a group of
    // HiddenIndexGroups hidden or shown): its version moves on with an edit of nothing, so
    // renderers draw it again and convert none of it. Brought up to date first, as for the edits.
    void DrawnGroupsChanged();
    // A number that changes whenever something outside the graphic that its mesh depends on
    // changes (the mesh is rebuilt then). The default depends on nothing outside.
    virtual uint64_t MeshInputs() const { return 0; }

private:
    // Rebuilds the mesh before an in-place edit when VerticesDirty().
    void PrepareEdit();
    // Logs an in-place edit's span as the next version.
    void LogEdit(const MeshSpan& changed);

    Cobaltine::RgbaColor color = Cobaltine::RgbaColor::White();
    Cobaltine::RgbaColor tint = Cobaltine::RgbaColor::White();
    bool raycastTarget = true;
    Texture* texture = nullptr;
    bool verticesDirty = true;
    uint64_t meshVersion = 0;
    uint64_t buildVersion = 0;
    // The in-place edits after version editLogFloor, each with the version it made; cleared by a
    // rebuild. Invariant: every edit after editLogFloor is in the log.
    struct LoggedEdit {
        uint64_t version;
        MeshSpan span;
    };
    std::vector<LoggedEdit> editLog;
    uint64_t editLogFloor = 0;
    uint64_t builtInputs = 0;   // MeshInputs() when the current mesh was built
    Cobaltine::RectF builtRect; // the rect the current mesh was built for
    UIMesh mesh;
    static inline uint64_t totalRebuilds = 0;
};

} // namespace Engine
