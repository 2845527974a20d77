#pragma once
// The raw-texture image: a mesh-generating graphic that draws one optional texture (null draws
// plain white, so vertex colours show unchanged), tinted by vertex colour. By default the mesh is
// one quad over the rect with the texture coordinates of UvRect; subclasses that build other meshes
// override OnPopulateMesh.
//
// Rebuilds requested with SetVerticesDirty run in the scene's before-draw phase (a hook this
// graphic registers while it exists), on the main thread, never while the request is made.
#include "engine/ui/Graphic.h"

namespace Engine {

class RawImage : public Graphic {
public:
    // The part of the texture drawn, in texture coordinates (default the whole texture).
    Cobaltine::RectF UvRect() const { return uvRect; }
    void SetUvRect(Cobaltine::RectF r);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnPopulateMesh(UIMesh& mesh) override;

private:
    Cobaltine::RectF uvRect{0, 0, 1, 1};
    int hook = 0;
};

} // namespace Engine
