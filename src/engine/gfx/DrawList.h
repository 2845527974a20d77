#pragma once
// One frame (or one render-target pass) of 2D geometry, ready for a backend: vertices in screen
// space (physical pixels of the target, y-up, origin at the bottom-left), 32-bit indices into the
// whole vertex array, three per triangle, and batches that each draw a run of indices with one
// texture and one clip rect. Batches draw in order; later ones cover earlier ones. Colours are
// straight (not premultiplied) alpha and multiply the texture; a null texture draws plain colour.
//
// The list holds plain pointers to textures; whoever fills it keeps them alive until it is drawn.
#include "common/Types.h"
#include "engine/Image.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Texture;

// Integer pixel rect, y-up: (x, y) is the bottom-left pixel.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
    constexpr bool Empty() const { return width <= 0 || height <= 0; }
    // The overlap of two rects (empty when they do not meet).
    PixelRect Intersect(const PixelRect& o) const;
};

struct DrawVertex {
    Cobaltine::Vec2 position; // screen pixels, y-up
    Rgba8 color;              // multiplies the texel
    Cobaltine::Vec2 uv;       // texture coordinates, (0, 0) bottom-left
};

struct DrawBatch {
    Texture* texture = nullptr; // null: white
    bool clipped = false;
    PixelRect clip; // screen pixels, y-up; used when clipped
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class DrawList {
public:
    void Clear();
    bool Empty() const { return indices.empty(); }

    // Starts a new batch unless the current one already draws with this texture and clip.
    void SetState(Texture* texture, const PixelRect* clip);
    // Appends n vertices and returns the index of the first; indices are absolute, so callers add
    // that base to their own.
    uint32_t AddVertices(const DrawVertex* v, size_t n);
    // Indices go to the current batch (an untextured, unclipped one when SetState was not called).
    void AddIndex(uint32_t i) {
        EnsureBatch();
        indices.push_back(i);
        ++batches.back().indexCount;
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        EnsureBatch();
        indices.insert(indices.end(), {a, b, c});
        batches.back().indexCount += 3;
    }
    void Reserve(size_t vertexCount, size_t indexCount);
    // Bulk forms for builders of large meshes: room for n vertices (returns where to write them,
    // valid until the next append; first receives the index of the first one), and for n indices
    // of the current batch (absolute, like AddTriangle's).
    DrawVertex* AppendVertices(size_t n, uint32_t& first) {
        first = uint32_t(vertices.size());
        vertices.resize(vertices.size() + n);
        return vertices.data() + first;
    }
    uint32_t* AppendIndices(size_t n) {
        EnsureBatch();
        const size_t at = indices.size();
        indices.resize(at + n);
        batches.back().indexCount += uint32_t(n);
        return indices.data() + at;
    }
    // Takes back the last n indices of the current batch (unused room from AppendIndices).
    void DropLastIndices(size_t n) {
        if (n == 0 || batches.empty())
            return;
        indices.resize(indices.size() - n);
        batches.back().indexCount -= uint32_t(n);
    }

    const std::vector<DrawVertex>& Vertices() const { return vertices; }
    std::vector<DrawVertex>& Vertices() { return vertices; }
    const std::vector<uint32_t>& Indices() const { return indices; }
    const std::vector<DrawBatch>& Batches() const { return batches; }

private:
    void EnsureBatch() {
        if (batches.empty())
            SetState(nullptr, nullptr);
    }

    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawBatch> batches;
};

} // namespace Engine
