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
    groupStarts.clear();
    hiddenGroups.clear();
    if (!levelData || !file)
        return;
    groupStarts.assign(regions.size() + 1, 0);
    hiddenGroups.assign((regions.size() + 63) / 64, 0);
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
        groupStarts[i] = uint32_t(mesh.indices.size());
        if (displaySelectedRegions && !waiting) {
            Hide(i); // not in the selection: a tap of it changes nothing here
            continue;
        }
        // Colour indices were checked against the palette when the file was read. A region the
        // selection image draws is written here whole, already in the colour a tap gives it, in an
        // index group left out of the drawing: a tap then only shows the group.
        const bool paletteColour = isColored || (waiting && !displaySelectedRegions);
        const RgbaColor color = paletteColour ? ColorOf(region.colorIndex) : white;
        const bool setUVs = waiting && displaySelectedRegions;
        const Vec2 corner{float(region.bounds.minX), float(region.bounds.minY)};
        const size_t indexCount = region.triangles.size() / 3 * 3;
        Place& place = places[i];
        place.firstVertex = uint32_t(mesh.vertices.size());
        place.vertexCount = uint32_t(region.points.size());
        if (waiting && !displaySelectedRegions)
            Hide(i); // drawn by the selection image until a tap shows it here
        for (const Vec2& p : region.points)
            AddVert(mesh, p + corner, color, pivotOffset, setUVs);
        for (size_t k = 0; k < indexCount; k += 3)
            mesh.AddTriangle(base + uint32_t(region.triangles[k]), base + uint32_t(region.triangles[k + 1]),
                             base + uint32_t(region.triangles[k + 2]));
        base += uint32_t(region.points.size());
    }
    groupStarts[regions.size()] = uint32_t(mesh.indices.size());
}

bool PictureImage::Hidden(size_t local) const {
    return (hiddenGroups[local / 64] >> (local % 64) & 1) != 0;
}

void PictureImage::Hide(size_t local, bool hide) {
    const uint64_t bit = uint64_t(1) << (local % 64);
    hiddenGroups[local / 64] = hide ? hiddenGroups[local / 64] | bit : hiddenGroups[local / 64] & ~bit;
}

RgbaColor PictureImage::ColorOf(int colorIndex) const {
    const auto& colors = file->colors;
    return colorIndex >= 0 && size_t(colorIndex) < colors.size() ? To8Bit(colors[size_t(colorIndex)])
                                                                 : RgbaColor::White();
}

void PictureImage::OnRegionColored(int regionIndex) {
    const int local = regionIndex - regionIndexOffset;
    if (local < 0 || size_t(local) >= places.size() || hiddenGroups.empty() || !levelData || !file ||
        VerticesDirty())
        return; // not ours, or a rebuild is due and will see the new colour
    const size_t i = size_t(local);
    if (displaySelectedRegions) {
        // Out of the selection: its triangles are left out of the drawing.
        if (!Hidden(i)) {
            Hide(i);
            DrawnGroupsChanged();
        }
        return;
    }
    if (Hidden(i)) {
        // Drawn by the selection image until now: its vertices already have the colour and its
        // triangles are in place, so it is only drawn again.
        Hide(i, false);
        DrawnGroupsChanged();
        return;
    }
    // Drawn white until now: only the colour of its vertices changes (an ordinary image never sets
    // texture coordinates, and positions stay).
    const Place& place = places[i];
    if (place.firstVertex == NotInMesh)
        return;
    const RgbaColor color = ColorOf(regions[i].colorIndex);
    Engine::MeshSpan span{place.firstVertex, place.vertexCount, 0, 0};
    span.colorsOnly = true;
    Engine::UIVertex* v = EditMeshInPlace(span).vertices.data() + place.firstVertex;
    for (uint32_t k = 0; k < place.vertexCount; ++k)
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
