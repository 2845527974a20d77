#pragma once
// A raw-texture image whose mesh comes from a builder function: the builder receives the cleared
// vertex buffer (append vertices with position, colour and uv, and triangles of three vertex
// indices) and the rect, in the rect's local space. RequestRebuild asks for the builder to run
// again; it runs later, in the before-draw phase of a frame on the main thread. A disabled graphic
// (or one on an inactive object) draws nothing.
#include "engine/gfx/RawImage.h"

#include <functional>

namespace Engine {

class MeshGraphic : public RawImage {
public:
    using Builder = std::function<void(UIMesh& mesh, const RectTransform& rect)>;

    void SetBuilder(Builder b);
    void RequestRebuild() { SetVerticesDirty(); }
    // Times the builder has run (lets callers check that rebuilds only happen on request).
    int BuildCount() const { return buildCount; }

protected:
    void OnPopulateMesh(UIMesh& mesh) override;

private:
    Builder builder;
    int buildCount = 0;
};

} // namespace Engine
