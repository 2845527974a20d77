#include "engine/gfx/MeshGraphic.h"

#include "engine/ui/RectTransform.h"

namespace Engine {

void MeshGraphic::SetBuilder(Builder b) {
    builder = std::move(b);
    SetVerticesDirty();
}

void MeshGraphic::OnPopulateMesh(UIMesh& mesh) {
    if (!builder)
        return; // nothing to draw until a builder is set
    ++buildCount;
    builder(mesh, *GetRectTransform());
}

} // namespace Engine
