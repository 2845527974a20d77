#include "picture/PictureImage.h"

#include "engine/gfx/Texture.h"
#include "engine/ui/RectTransform.h"
#include "levels/LevelFileData.h"
#include "levels/LevelSaveData.h"

#include <algorithm>
#include <cmath>

namespace Cobaltine::Tintwork {
namespace {
// The vertex format stores 8-bit channels.
RgbaColor To8Bit(RgbaColor c) {
    auto q = [](float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}
} // namespace

void PictureImage::Setup(LevelData* level, std::span<const Region> group, int offset, bool background,
                         bool selectedOnly) {
    levelData = level;
    file = level ? level->SharedLevelFileData() : nullptr;
    regions = file ? group : std::span<const Region>();
    regionIndexOffset = offset;
    createBackground = background;
    displaySelectedRegions = selectedOnly;
    selectedColorIndex = -1;
    SetEnabled(true);
    SetVerticesDirty();
}

void PictureImage::SetSelectedColor(int colorIndex) {
    selectedColorIndex = colorIndex;
    SetVerticesDirty();
}

void PictureImage::Clear() {
    levelData = nullptr;
    file.reset();
    regions = {};
    SetEnabled(false);
    selectedColorIndex = -1;
    SetVerticesDirty();
}

void PictureImage::OnPopulateMesh(Engine::UIMesh& mesh) {
    places.assign(regions.size(), Place{});
    if (!levelData || !file)
        return;
    ++buildCount;
    const std::shared_ptr<const LevelSaveData> saveData = progress ? progress : levelData->LevelSaveData();
    const auto& colored = saveData->coloredRegions;
    Engine::RectTransform* rect = GetRectTransform();
    const Vec2 pivot = rect ? rect->Pivot() : Vec2{0.5f, 0.5f};
    const Vec2 size = rect ? rect->Size() : Vec2{};
    const Vec2 pivotOffset{pivot.x * size.x, pivot.y * size.y};

    size_t pointCount = createBackground ? 4 : 0, indexCount = createBackground ? 6 : 0;
    for (const Region& r : regions) {
        pointCount += r.points.size();
        indexCount += r.triangles.size();
    }
    mesh.vertices.reserve(pointCount);
    mesh.indices.reserve(indexCount);

    uint32_t base = 0;
    if (createBackground) {
        AddBlackBackground(mesh, pivotOffset);
        base = 4;
    }
    const RgbaColor white = RgbaColor::White();
    for (size_t i = 0; i < regions.size(); ++i) {
        const Region& region = regions[i];
        const bool selected = region.colorIndex >= 0 && region.colorIndex == selectedColorIndex;
        const bool isColored = colored.Contains(regionIndexOffset + int(i));
        const bool waiting = selected && !isColored;
        if (displaySelectedRegions && !waiting)
            continue;
        // Colour indices were checked against the palette when the file was read. A region the
        // selection image draws is written here already in the colour a tap gives it, with every
        // triangle collapsed onto its first vertex: a tap then only writes its triangles.
        const bool paletteColour = isColored || (waiting && !displaySelectedRegions);
        const RgbaColor color = paletteColour ? ColorOf(region.colorIndex) : white;
        const bool setUVs = waiting && displaySelectedRegions;
        const Vec2 corner{float(region.bounds.minX), float(region.bounds.minY)};
        const size_t indexCount = region.triangles.size() / 3 * 3;
        Place& place = places[i];
        place.firstVertex = uint32_t(mesh.vertices.size());
        place.firstIndex = uint32_t(mesh.indices.size());
        place.vertexCount = uint32_t(region.points.size()) & 0x7fffffffu;
        place.indexCount = uint32_t(indexCount);
        place.hidden = waiting && !displaySelectedRegions;
        for (const Vec2& p : region.points)
            AddVert(mesh, p + corner, color, pivotOffset, setUVs);
        if (place.hidden) {
            mesh.indices.resize(mesh.indices.size() + indexCount, base);
        } else {
            for (size_t k = 0; k < indexCount; k += 3)
                mesh.AddTriangle(base + uint32_t(region.triangles[k]),
                                 base + uint32_t(region.triangles[k + 1]),
                                 base + uint32_t(region.triangles[k + 2]));
        }
        base += uint32_t(region.points.size());
    }
}

RgbaColor PictureImage::ColorOf(int colorIndex) const {
    const auto& colors = file->colors;
    return colorIndex >= 0 && size_t(colorIndex) < colors.size() ? To8Bit(colors[size_t(colorIndex)])
                                                                 : RgbaColor::White();
}

const uint32_t* PictureImage::DrawnIndices(int regionIndex, uint32_t indexCount,
                                           uint32_t& firstVertex) const {
    const int local = regionIndex - regionIndexOffset;
    if (local < 0 || size_t(local) >= places.size())
        return nullptr;
    const Place& place = places[size_t(local)];
    // Places and the mesh are made together by a build and kept together by the edits, so a place
    // in the mesh holds the region's triangles, based at its first vertex; the range is checked
    // against the mesh all the same.
    const std::vector<uint32_t>& indices = BuiltMesh().indices;
    if (place.firstVertex == NotInMesh || place.hidden || place.indexCount != indexCount ||
        size_t(place.firstIndex) + indexCount > indices.size())
        return nullptr;
    firstVertex = place.firstVertex;
    return indices.data() + place.firstIndex;
}

void PictureImage::OnRegionColored(int regionIndex, const PictureImage* selection) {
    const int local = regionIndex - regionIndexOffset;
    if (local < 0 || size_t(local) >= places.size() || !levelData || !file || VerticesDirty())
        return; // not ours, or a rebuild is due and will see the new colour
    Place& place = places[size_t(local)];
    const uint32_t first = place.firstVertex;
    if (first == NotInMesh)
        return;
    if (displaySelectedRegions) {
        // Out of the selection: its triangles collapse onto one vertex and cover no pixel.
        FillIndicesInPlace(place.firstIndex, place.indexCount, first);
        place.firstVertex = place.firstIndex = NotInMesh;
        return;
    }
    if (place.hidden) {
        // Drawn by the selection image until now: its vertices already have the colour, so only
        // its triangles are written, from the selection image's copy of them when it has one.
        uint32_t drawnBase = 0;
        const uint32_t* drawn =
            selection ? selection->DrawnIndices(regionIndex, place.indexCount, drawnBase) : nullptr;
        if (drawn)
            WriteIndicesInPlace(place.firstIndex, place.indexCount, drawn, first - drawnBase);
        else
            WriteIndicesInPlace(place.firstIndex, place.indexCount, regions[size_t(local)].triangles.data(),
                                first);
        place.hidden = false;
        return;
    }
    // Drawn white until now: only the colour of its vertices changes (an ordinary image never sets
    // texture coordinates, and positions stay).
    const RgbaColor color = ColorOf(regions[size_t(local)].colorIndex);
    const uint32_t vertexCount = place.vertexCount;
    Engine::MeshSpan span{first, vertexCount, 0, 0};
    span.colorsOnly = true;
    Engine::UIVertex* v = EditMeshInPlace(span).vertices.data() + first;
    for (uint32_t k = 0; k < vertexCount; ++k)
        v[k].color = color;
}

void PictureImage::AddBlackBackground(Engine::UIMesh& mesh, Vec2 pivotOffset) const {
    Engine::RectTransform* rect = GetRectTransform();
    const float w = rect ? rect->Width() : 0, h = rect ? rect->Height() : 0;
    const RgbaColor black = RgbaColor::Black();
    AddVert(mesh, {0, 0}, black, pivotOffset, false);
    AddVert(mesh, {0, h}, black, pivotOffset, false);
    AddVert(mesh, {w, h}, black, pivotOffset, false);
    AddVert(mesh, {w, 0}, black, pivotOffset, false);
    mesh.AddTriangle(0, 1, 2);
    mesh.AddTriangle(2, 3, 0);
}

void PictureImage::AddVert(Engine::UIMesh& mesh, Vec2 point, RgbaColor color, Vec2 pivotOffset,
                           bool setUVs) const {
    const Vec2 uv = setUVs && MainTexture() ? GetUV(point) : Vec2{0, 0};
    mesh.vertices.push_back({Vec3{point.x - pivotOffset.x, point.y - pivotOffset.y, 0}, color, uv});
}

Vec2 PictureImage::GetUV(Vec2 point) const {
    const Engine::Texture* texture = MainTexture();
    return {point.x / float(texture->Width()), point.y / float(texture->Height())};
}

} // namespace Cobaltine::Tintwork
