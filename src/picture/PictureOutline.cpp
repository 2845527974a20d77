/*
 * Turns a level's region triangulations into a mesh of outline quads. Setup takes a share of the
 * level's parsed file and marks the vertices dirty, and OnPopulateMesh later hands that file, the
 * width and the ink colour to Stroke, which does all the geometry. Clear and SetWidth follow the
 * same path: they change the state and leave the rebuild to the next mesh pass.
 */
#include "picture/PictureOutline.h"

#include "engine/ui/RectTransform.h"
#include "levels/LevelData.h"
#include "levels/LevelFileData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Cobaltine::Tintwork {

float PictureOutline::WidthFor(int imageWidth, int imageHeight) {
    // A longest side up to 512 gets the floor of 2; a side of 2048 gets 8.
    return std::max(2.0f, float(std::max(imageWidth, imageHeight)) / 256.0f);
}

void PictureOutline::Setup(LevelData* level) {
    // A null level ends in the same state as Clear, except that the last width stays. A real level
    // overwrites a width set earlier through SetWidth.
    file = level ? level->SharedLevelFileData() : nullptr;
    if (file)
        width = WidthFor(file->imageWidth, file->imageHeight);
    SetEnabled(file != nullptr);
    SetVerticesDirty();
}

void PictureOutline::Clear() {
    file.reset();
    SetEnabled(false);
    SetVerticesDirty();
}

void PictureOutline::SetWidth(float w) {
    if (w == width)
        return;
    width = w;
    SetVerticesDirty();
}

void PictureOutline::OnPopulateMesh(Engine::UIMesh& mesh) {
    if (!file)
        return;
    ++buildCount;
    Engine::RectTransform* rect = GetRectTransform();
    const Vec2 pivot = rect ? rect->Pivot() : Vec2{0.5f, 0.5f};
    const Vec2 size = rect ? rect->Size() : Vec2{};
    // Mesh positions are relative to the pivot, so the pivot's distance from the rect's corner is
    // subtracted from each point.
    Stroke(*file, width, {pivot.x * size.x, pivot.y * size.y}, Color(), mesh);
}

void PictureOutline::Stroke(const LevelFileData& file, float width, Vec2 pivotOffset, RgbaColor ink,
                            Engine::UIMesh& mesh) {
    const float half = width / 2;

    std::vector<uint64_t> edges; // (low index << 32 | high index), reused per region
    for (const Region& region : file.regions) {
        edges.clear();
        const auto& t = region.triangles;
        for (size_t k = 0; k + 2 < t.size(); k += 3)
            for (int e = 0; e < 3; ++e) {
                const uint32_t a = uint32_t(t[k + size_t(e)]), b = uint32_t(t[k + size_t((e + 1) % 3)]);
                if (a != b)
                    edges.push_back(uint64_t(std::min(a, b)) << 32 | std::max(a, b));
            }
        // Sorting puts equal edges side by side, so the run length is the use count. Triangles
        // (0,1,2) and (0,2,3) give 01, 02, 02, 03, 12, 23: the pair 02 is dropped and four edges
        // remain.
        std::sort(edges.begin(), edges.end());
        const Vec2 corner{float(region.bounds.minX), float(region.bounds.minY)};
        for (size_t i = 0; i < edges.size();) {
            size_t j = i + 1;
            while (j < edges.size() && edges[j] == edges[i])
                ++j;
            const bool boundary = j - i == 1; // an inner edge is shared by two triangles
            const uint64_t key = edges[i];
            i = j;
            if (!boundary)
                continue;
            // Indices were checked against the points when the file was read.
            const Vec2 p = region.points[size_t(key >> 32)] + corner - pivotOffset;
            const Vec2 q = region.points[size_t(key & 0xffffffffu)] + corner - pivotOffset;
            const Vec2 d = q - p;
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            // Points with different indices can still coincide; such an edge has no direction and
            // would divide by zero below.
            if (!(length > 0))
                continue;
            const Vec2 along{d.x / length * half, d.y / length * half};
            // A quarter turn of along, also half a width long. With width 4, the edge (0,0) to
            // (10,0) becomes a quad from (-2,-2) to (12,2).
            const Vec2 across{-along.y, along.x};
            const Vec2 a = p - along, b = q + along;
            auto vertex = [&](Vec2 v) { return Engine::UIVertex{Vec3{v.x, v.y, 0}, ink, Vec2{0, 0}}; };
            mesh.AddQuad(vertex(a - across), vertex(a + across), vertex(b + across), vertex(b - across));
        }
    }
}

} // namespace Cobaltine::Tintwork
