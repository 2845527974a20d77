#pragma once
// A graphic's local-space mesh: vertices plus triangle indices, three per triangle.
#include "engine/ui/UIVertex.h"

#include <cstdint>
#include <vector>

namespace Engine {

struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }
    // Returns the index of the new vertex.
    uint32_t AddVertex(const UIVertex& v) {
        vertices.push_back(v);
        return uint32_t(vertices.size() - 1);
    }
    uint32_t AddVertex(Cobaltine::Vec3 position, Cobaltine::RgbaColor color, Cobaltine::Vec2 uv) {
        return AddVertex(UIVertex{position, color, uv});
    }
    void AddTriangle(uint32_t i0, uint32_t i1, uint32_t i2) { indices.insert(indices.end(), {i0, i1, i2}); }
    // Four vertices in order bottom-left, top-left, top-right, bottom-right; two triangles.
    void AddQuad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br) {
        const uint32_t i = AddVertex(bl);
        AddVertex(tl);
        AddVertex(tr);
        AddVertex(br);
        AddTriangle(i, i + 1, i + 2);
        AddTriangle(i + 2, i + 3, i);
    }
};

} // namespace Engine
