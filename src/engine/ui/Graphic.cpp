#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine {

using Cobaltine::RectF;
using Cobaltine::Vec2;
using Cobaltine::Vec3;

void Graphic::SetColor(Cobaltine::RgbaColor c) {
    if (color == c)
        return;
    color = c;
    SetVerticesDirty();
}

void Graphic::SetTexture(Texture* t) {
    if (texture == t)
        return;
    texture = t;
    SetVerticesDirty();
}

RectTransform* Graphic::GetRectTransform() const {
    return HasObject() ? Object().GetComponent<RectTransform>() : nullptr;
}

const UIMesh& Graphic::Mesh() {
    const RectTransform* rt = GetRectTransform();
    const RectF r = rt ? rt->Rect() : RectF();
    if (verticesDirty || !(r == builtRect) || MeshInputs() != builtInputs) {
        verticesDirty = false;
        builtRect = r;
        mesh.Clear();
        if (rt)
            OnPopulateMesh(mesh);
        builtInputs = MeshInputs(); // what the mesh was built from, growth of an atlas included
        buildVersion = editLogFloor = ++meshVersion;
        editLog.clear();
        ++totalRebuilds;
    }
    return mesh;
}

UIMesh& Graphic::EditMeshInPlace(const MeshSpan& changed) {
    PrepareEdit();
    MeshSpan span = changed;
    span.indicesBelow = 0; // the caller's indices are checked by whoever reads them
    LogEdit(span);
    return mesh;
}

bool Graphic::WriteIndicesInPlace(uint32_t firstIndex, uint32_t count, const uint32_t* source, uint32_t add) {
    PrepareEdit();
    if (size_t(firstIndex) + count > mesh.indices.size())
        return false;
    const uint32_t vertices = uint32_t(mesh.vertices.size());
    uint32_t* out = mesh.indices.data() + firstIndex;
    // One pass that writes and checks: an unsigned compare folded into a flag vectorises, and the
    // indices are not read back.
    uint32_t outside = 0;
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t index = add + source[k];
        out[k] = index;
        outside |= uint32_t(index >= vertices);
    }
    LogEdit({0, 0, firstIndex, count, false, outside == 0 ? vertices : 0});
    return true;
}

bool Graphic::FillIndicesInPlace(uint32_t firstIndex, uint32_t count, uint32_t value) {
    PrepareEdit();
    if (size_t(firstIndex) + count > mesh.indices.size())
        return false;
    std::fill_n(mesh.indices.data() + firstIndex, count, value);
    const uint32_t vertices = uint32_t(mesh.vertices.size());
    LogEdit({0, 0, firstIndex, count, false, value < vertices ? vertices : 0});
    return true;
}

void Graphic::DrawnGroupsChanged() {
    PrepareEdit();
    LogEdit({});
}

void Graphic::PrepareEdit() {
    // Only what VerticesDirty() sees is rebuilt here. A change of the rect's size is left to the
    // next Mesh(), which rebuilds from the same inputs and so takes the edit in anyway; this
    // spares an edit the walk up the rect hierarchy that reading the rect costs.
    if (VerticesDirty())
        Mesh();
}

void Graphic::LogEdit(const MeshSpan& changed) {
    ++meshVersion;
    if (editLog.size() == 2 * MaxLoggedEdits) {
        // Forget the older half at once, so logging stays constant time per edit.
        editLogFloor = editLog[MaxLoggedEdits - 1].version;
        editLog.erase(editLog.begin(), editLog.begin() + MaxLoggedEdits);
    }
    editLog.push_back({meshVersion, changed});
}

bool Graphic::MeshEditsSince(uint64_t since, std::vector<MeshSpan>& out) const {
    out.clear();
    if (since < editLogFloor || since > meshVersion)
        return false;
    // Versions in the log increase by one per entry, so the first entry after `since` is found
    // by subtraction.
    const size_t first = editLog.empty() ? 0 : size_t(since + 1 - editLog.front().version);
    for (size_t i = first; i < editLog.size(); ++i)
        out.push_back(editLog[i].span);
    return true;
}

void Graphic::OnPopulateMesh(UIMesh& m) {
    const RectF r = builtRect;
    const auto c = Color();
    m.AddQuad({Vec3(r.x, r.y, 0), c, Vec2(0, 0)}, {Vec3(r.x, r.YMax(), 0), c, Vec2(0, 1)},
              {Vec3(r.XMax(), r.YMax(), 0), c, Vec2(1, 1)}, {Vec3(r.XMax(), r.y, 0), c, Vec2(1, 0)});
}

bool Graphic::Raycast(Vec2 screen, const Camera* camera) const {
    const RectTransform* rt = GetRectTransform();
    if (!rt)
        return false;
    Vec2 local;
    if (!rt->ScreenToLocal(screen, camera, local) || !rt->Rect().Contains(local))
        return false;
    return IsRaycastLocationValid(local);
}

} // namespace Engine
