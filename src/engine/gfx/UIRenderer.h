#pragma once
// Turns canvas trees into a DrawList. For each graphic in draw order (Canvas::CollectGraphics:
// sibling order, parents first), the local mesh is mapped to screen pixels with the rect's
// LocalToScreenMatrix (which includes the canvas camera), its colours multiplied by the entry's
// tint (graphic tint and inherited group alpha), and it is batched by texture and clip rect.
// An Outline on the graphic's object is drawn first, beneath it.
//
// A graphic whose mesh, tint and placement are unchanged since the last frame is copied from a
// cache of its converted vertices (a still frame costs about a copy of its bytes); a cache entry is
// recognised by the rect's placement serial, which no other rect ever shares. A mesh edited in place
// since (Graphic::MeshEditsSince) has only the edited spans converted again.
//
// Root canvases with an OffscreenCanvas are left out of frames; RenderToTexture draws any subtree
// (such a canvas, or a part of a visible one) into a render target. Main thread only.
#include "common/Types.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/ReadBack.h"
#include "engine/ui/Affine2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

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
    // Brings the converted vertices of g up to date for the placement and tint it was last drawn
    // with, without appending anything; nothing when it was not drawn yet. This is the work the
    // next frame does for a change of g's mesh (benchmarks of a change measure it this way). A
    // change of g's rect size is left to the next frame, as is the rect's check every frame makes.
    void PrepareGraphic(Graphic& g);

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
    // Mesh vertices converted for the cache since construction or the last ResetStats (a still
    // frame converts none; an edited mesh, only its edited spans).
    size_t VerticesConverted() const { return verticesConverted; }
    void ResetStats() { graphicsDrawn = verticesConverted = 0; }

private:
    struct Converted {
        uint64_t placementSerial = 0;
        uint64_t meshVersion = 0;
        uint64_t buildVersion = 0; // the mesh's build the vertices were converted from
        Affine2D matrix;
        Cobaltine::RgbaColor tint;
        uint64_t lastPass = 0;
        size_t visibleVertices = 0; // vertices with alpha above 0 (none: the graphic shows nothing)
        std::vector<DrawVertex> vertices;
        // Whether every triangle of the mesh names its vertices (the usual case): then the mesh's
        // own indices are drawn and none are kept here, and an edit of them converts nothing.
        bool indicesExact = false;
        size_t indexCount = 0;         // the mesh's, when converted
        std::vector<uint32_t> indices; // when not exact: the mesh's with bad triangles dropped
    };
    void AppendEntries(DrawList& list);
    // The converted form of entry e's graphic, brought up to date; null when it draws nothing.
    Converted* Prepare(const Canvas::DrawEntry& e, const UIMesh*& mesh, Affine2D& matrix);
    void ConvertWhole(Converted& c, const UIMesh& mesh, const IndexGroups& groups);
    // Converts only the spans edited since c was converted (and what was appended); false when
    // the edits are not known or do not fit c, and then c must be converted whole.
    bool ConvertEdits(Converted& c, const Graphic& g, const UIMesh& mesh);
    void Prune();

    std::vector<Canvas::DrawEntry> entries; // reused between frames
    std::unordered_map<const Graphic*, Converted> cache;
    uint64_t pass = 0;
    std::vector<DrawVertex> outlineVertices; // scratch
    std::vector<uint32_t> outlineIndices;
    std::vector<MeshSpan> edits; // scratch
    size_t graphicsDrawn = 0;
    size_t verticesConverted = 0;
};

} // namespace Engine
