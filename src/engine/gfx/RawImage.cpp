/*
 * Fills a rect with one coloured, textured quad and rebuilds its mesh from a before-draw hook that
 * lives from OnCreate to OnDestroy.
 */
#include "engine/gfx/RawImage.h"

#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

using Cobaltine::RectF;
using Cobaltine::Vec2;
using Cobaltine::Vec3;

void RawImage::SetUvRect(RectF r) {
    if (r == uvRect)
        return;
    uvRect = r;
    SetVerticesDirty();
}

void RawImage::OnCreate() {
    Graphic::OnCreate();
    // The hook captures this, so it must be removed before the graphic goes away. Inactive
    // graphics keep their dirty state.
    hook = GetScene().AddBeforeDrawHook([this] {
        if (VerticesDirty() && IsActiveAndEnabled())
            Mesh();
    });
}

void RawImage::OnDestroy() {
    // Zero means no hook is registered.
    if (hook)
        GetScene().RemoveHook(hook);
    hook = 0;
    Graphic::OnDestroy();
}

void RawImage::OnPopulateMesh(UIMesh& m) {
    const RectTransform* rt = GetRectTransform();
    const RectF r = rt->Rect();
    const auto c = Color();
    const RectF uv = uvRect;
    m.AddQuad({Vec3(r.x, r.y, 0), c, Vec2(uv.x, uv.y)}, {Vec3(r.x, r.YMax(), 0), c, Vec2(uv.x, uv.YMax())},
              {Vec3(r.XMax(), r.YMax(), 0), c, Vec2(uv.XMax(), uv.YMax())},
              {Vec3(r.XMax(), r.y, 0), c, Vec2(uv.XMax(), uv.y)});
}

} // namespace Engine
