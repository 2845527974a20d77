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
    regionFirstVertex.assign(regions.size(), NotInMesh);
    regionFirstIndex.assign(regions.size(), NotInMesh);
    if (!levelData || !file)
        return;
    ++buildCount;
    const auto& colors = file->colors;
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
        if (displaySelectedRegions != (selected && !isColored))
            continue;
        // Colour indices were checked against the palette when the file was read.
        const RgbaColor color =
            isColored && region.colorIndex >= 0 && size_t(region.colorIndex) < colors.size()
                ? To8Bit(colors[size_t(region.colorIndex)])
                : white;
        const bool setUVs = selected && !isColored;
        const Vec2 corner{float(region.bounds.minX), float(region.bounds.minY)};
        regionFirstVertex[i] = uint32_t(mesh.vertices.size());
        regionFirstIndex[i] = uint32_t(mesh.indices.size());
        for (const Vec2& p : region.points)
            AddVert(mesh, p + corner, color, pivotOffset, setUVs);
        for (size_t k = 0; k + 2 < region.triangles.size(); k += 3)
            mesh.AddTriangle(base + uint32_t(region.triangles[k]), base + uint32_t(region.triangles[k + 1]),
                             base + uint32_t(region.triangles[k + 2]));
        base += uint32_t(region.points.size());
    }
}

void PictureImage::OnRegionColored(int regionIndex) {
    const int local = regionIndex - regionIndexOffset;
    if (local < 0 || size_t(local) >= regions.size() || VerticesDirty() || !levelData || !file ||
        regionFirstVertex.size() != regions.size())
        return; // not ours, or a rebuild is due and will see the new colour
    const Region& region = regions[size_t(local)];
    const uint32_t first = regionFirstVertex[size_t(local)];
    const size_t indexCount = region.triangles.size() / 3 * 3;
    if (displaySelectedRegions) {
        if (first == NotInMesh)
            return;
        // Out of the selection: its triangles collapse onto one vertex and cover no pixel.
        Engine::UIMesh& mesh = EditMeshInPlace();
        const uint32_t at = regionFirstIndex[size_t(local)];
        std::fill(mesh.indices.begin() + at, mesh.indices.begin() + at + indexCount, first);
        regionFirstVertex[size_t(local)] = regionFirstIndex[size_t(local)] = NotInMesh;
        return;
    }
    const auto& colors = file->colors;
    const RgbaColor color = region.colorIndex >= 0 && size_t(region.colorIndex) < colors.size()
                                ? To8Bit(colors[size_t(region.colorIndex)])
                                : RgbaColor::White();
    Engine::UIMesh& mesh = EditMeshInPlace();
    if (first != NotInMesh) {
        for (size_t k = 0; k < region.points.size(); ++k) {
            mesh.vertices[first + k].color = color;
            mesh.vertices[first + k].uv = {0, 0};
        }
        return;
    }
    // Left out while it was selected: its polygon goes after the others.
    Engine::RectTransform* rect = GetRectTransform();
    const Vec2 pivot = rect ? rect->Pivot() : Vec2{0.5f, 0.5f};
    const Vec2 size = rect ? rect->Size() : Vec2{};
    const Vec2 pivotOffset{pivot.x * size.x, pivot.y * size.y};
    const Vec2 corner{float(region.bounds.minX), float(region.bounds.minY)};
    // Written in place, as AddVert and AddTriangle would write them.
    const uint32_t base = uint32_t(mesh.vertices.size());
    const size_t at = mesh.indices.size();
    regionFirstVertex[size_t(local)] = base;
    regionFirstIndex[size_t(local)] = uint32_t(at);
    mesh.vertices.resize(base + region.points.size());
    Engine::UIVertex* v = mesh.vertices.data() + base;
    for (const Vec2& p : region.points) {
        const Vec2 q = p + corner;
        *v++ = {Vec3{q.x - pivotOffset.x, q.y - pivotOffset.y, 0}, color, Vec2{0, 0}};
    }
    mesh.indices.resize(at + indexCount);
    uint32_t* idx = mesh.indices.data() + at;
    for (size_t k = 0; k < indexCount; ++k)
        idx[k] = base + uint32_t(region.triangles[k]);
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
