#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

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
    Mesh();
    ++meshVersion;
    if (editLog.size() == 2 * MaxLoggedEdits) {
        // Forget the older half at once, so logging stays constant time per edit.
        editLogFloor = editLog[MaxLoggedEdits - 1].version;
        editLog.erase(editLog.begin(), editLog.begin() + MaxLoggedEdits);
    }
    editLog.push_back({meshVersion, changed});
    return mesh;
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
