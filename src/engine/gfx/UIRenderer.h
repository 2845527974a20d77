#pragma once
// Turns canvas trees into a DrawList. For each graphic in draw order (Canvas::CollectGraphics:
// sibling order, parents first), the local mesh is mapped to screen pixels with the rect's
// LocalToScreenMatrix (which includes the canvas camera), its colours multiplied by the entry's
// tint (graphic tint and inherited group alpha), and it is batched by texture and clip rect.
// An Outline on the graphic's object is drawn first, beneath it.
//
// A graphic whose mesh, tint and placement are unchanged since the last frame is copied from a
// cache of its converted vertices (a still frame costs about a copy of its bytes); a cache entry is
// recognised by the rect's placement serial, which no other rect ever shares.
//
// Root canvases with an OffscreenCanvas are left out of frames; RenderToTexture draws any subtree
// (such a canvas, or a part of a visible one) into a render target. Main thread only.
#include "common/Types.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/ReadBack.h"
#include "engine/ui/Affine2D.h"
#include "engine/ui/Canvas.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Engine {

class Camera;
class GameObject;
class Scene;
class Texture;

class UIRenderer {
public:
    // Rebuilds every dirty mesh of the scene's canvases (the before-draw phase of a frame).
    static void RebuildDirtyMeshes(const Scene& scene);

    // Appends every root canvas of the scene that is not offscreen, in drawing order.
    void AppendScene(const Scene& scene, DrawList& list);
    // Appends one canvas tree.
    void AppendCanvas(const Canvas& canvas, DrawList& list);
    // Appends the subtree at root, with what it inherits from its ancestors.
    void AppendSubtree(const GameObject& root, DrawList& list);

    // Draws the subtree at root once into a render target through Renderer::Current(), cleared to
    // clearColor; false without a renderer or when the draw fails.
    bool RenderToTexture(const GameObject& root, Texture& target,
                         std::optional<Cobaltine::RgbaColor> clearColor = Cobaltine::RgbaColor::Clear(),
                         ReadBack readBack = ReadBack::Whole);
    // Renders a camera once: every active root canvas of the scene drawn through it (offscreen or
    // not), in drawing order, into its target texture cleared to its background colour. False
    // without a target, without a renderer, or when the draw fails.
    bool RenderCamera(const Scene& scene, const Camera& camera, ReadBack readBack = ReadBack::Whole);

    // Graphics appended since construction or the last ResetStats (diagnostics).
    size_t GraphicsDrawn() const { return graphicsDrawn; }
    void ResetStats() { graphicsDrawn = 0; }

private:
    struct Converted {
        uint64_t placementSerial = 0;
        uint64_t meshVersion = 0;
        Affine2D matrix;
        Cobaltine::RgbaColor tint;
        uint64_t lastPass = 0;
        bool invisible = false; // every vertex has alpha 0
        std::vector<DrawVertex> vertices;
        std::vector<uint32_t> indices; // relative to the first vertex; bad triangles already dropped
    };
    void AppendEntries(DrawList& list);
    void Prune();

    std::vector<Canvas::DrawEntry> entries; // reused between frames
    std::unordered_map<const Graphic*, Converted> cache;
    uint64_t pass = 0;
    std::vector<DrawVertex> outlineVertices; // scratch
    std::vector<uint32_t> outlineIndices;
    size_t graphicsDrawn = 0;
};

} // namespace Engine
