/*
 * Collects vertices and indices in two shared arrays and cuts the indices into batches by texture
 * and clip. SetState decides where a batch begins, and indices appended afterwards extend the last
 * one.
 */
#include "engine/gfx/DrawList.h"

#include <algorithm>

namespace Engine {

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    // Rects that only touch count as apart: spans 0 to 10 and 10 to 20 give x0 = x1 = 10.
    if (x1 <= x0 || y1 <= y0)
        return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

void DrawList::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
}

void DrawList::SetState(Texture* texture, const PixelRect* clip) {
    bool clipped = clip != nullptr;
    if (!batches.empty()) {
        DrawBatch& b = batches.back();
        bool same = b.texture == texture && b.clipped == clipped && (!clipped || b.clip == *clip);
        if (same)
            return;
        // firstIndex still holds, since no index was added after the batch began.
        if (b.indexCount == 0) { // an unused batch: retarget it instead of leaving an empty one
            b.texture = texture;
            b.clipped = clipped;
            b.clip = clipped ? *clip : PixelRect{};
            return;
        }
    }
    DrawBatch nb;
    nb.texture = texture;
    nb.clipped = clipped;
    if (clipped)
        nb.clip = *clip;
    nb.firstIndex = uint32_t(indices.size());
    batches.push_back(nb);
}

uint32_t DrawList::AddVertices(const DrawVertex* v, size_t n) {
    auto first = uint32_t(vertices.size());
    vertices.insert(vertices.end(), v, v + n);
    return first;
}

// Totals for the whole list, not room on top of what it holds.
void DrawList::Reserve(size_t vertexCount, size_t indexCount) {
    vertices.reserve(vertexCount);
    indices.reserve(indexCount);
}

} // namespace Engine
