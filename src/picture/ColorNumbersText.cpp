#include "picture/ColorNumbersText.h"

#include "levels/LevelData.h"

#include <array>
#include <numeric>
#include <span>

namespace Cobaltine::Tintwork {

namespace {
// 0, 1, 2, ...: a number's triangle indices relative to its first vertex. A number has at most ten
// digits of two triangles each.
constexpr size_t MaxNumberIndices = 60;
const std::array<uint32_t, MaxNumberIndices>& Consecutive() {
    static const std::array<uint32_t, MaxNumberIndices> values = [] {
        std::array<uint32_t, MaxNumberIndices> v{};
        std::iota(v.begin(), v.end(), 0u);
        return v;
    }();
    return values;
}
} // namespace

void ColorNumbersText::SetHiddenRegion(int regionIndex) {
    if (regionIndex == hiddenRegion)
        return;
    const int shown = hiddenRegion;
    hiddenRegion = regionIndex;
    if (VerticesDirty())
        return; // the rebuild due leaves out the new one
    Show(shown);
    Hide(hiddenRegion);
}

void ColorNumbersText::OnRegionColored(int regionIndex) {
    if (regionIndex < 0 || size_t(regionIndex) >= places.size() || VerticesDirty())
        return;
    Hide(regionIndex);
    places[size_t(regionIndex)].firstIndex = NotInMesh; // a rebuild leaves it out: never shown again
}

void ColorNumbersText::Hide(int regionIndex) {
    if (regionIndex < 0 || size_t(regionIndex) >= places.size())
        return;
    Place& place = places[size_t(regionIndex)];
    if (place.firstIndex == NotInMesh || place.hidden || place.indexCount == 0 ||
        place.firstIndex >= BuiltMesh().indices.size())
        return;
    // Every index onto the number's first vertex: its triangles cover no pixel.
    const uint32_t first = BuiltMesh().indices[place.firstIndex];
    if (FillIndicesInPlace(place.firstIndex, place.indexCount, first))
        place.hidden = 1;
}

void ColorNumbersText::Show(int regionIndex) {
    if (regionIndex < 0 || size_t(regionIndex) >= places.size())
        return;
    Place& place = places[size_t(regionIndex)];
    if (place.firstIndex == NotInMesh || !place.hidden || place.firstIndex >= BuiltMesh().indices.size())
        return;
    const uint32_t first = BuiltMesh().indices[place.firstIndex];
    if (place.indexCount <= MaxNumberIndices &&
        WriteIndicesInPlace(place.firstIndex, place.indexCount, Consecutive().data(), first))
        place.hidden = 0;
    else
        SetVerticesDirty(); // not expected: a rebuild draws it
}

void ColorNumbersText::OnPopulateMesh(Engine::UIMesh& mesh) {
    places.clear();
    const std::vector<Engine::UIVertex>& glyphs = GlyphStream();
    if (glyphs.empty() || !levelData || !levelData->LevelFileData()) {
        Text::OnPopulateMesh(mesh); // the plain digits, as laid out
        return;
    }
    ColorNumberLayout::Build(*levelData, glyphs, settings, numbers, &runs);
    const size_t regionCount = levelData->LevelFileData()->regions.size();
    places.resize(regionCount);
    // Room for everything first, so the per-number appends never reallocate.
    mesh.vertices.reserve(numbers.size());
    mesh.indices.reserve(numbers.size());
    const std::span<const Engine::UIVertex> stream(numbers);
    for (size_t k = 0; k < runs.size(); ++k) {
        const size_t from = runs[k].firstVertex;
        const size_t to = k + 1 < runs.size() ? runs[k + 1].firstVertex : numbers.size();
        Place& place = places[runs[k].region];
        place.firstIndex = uint32_t(mesh.indices.size());
        MeshFromStream(stream.subspan(from, to - from), mesh);
        place.indexCount = uint32_t(mesh.indices.size() - place.firstIndex) & 0x7fffffffu;
        if (place.indexCount == 0) {
            place.firstIndex = NotInMesh; // draws no ink
            continue;
        }
        if (int(runs[k].region) == hiddenRegion) {
            std::fill(mesh.indices.begin() + std::ptrdiff_t(place.firstIndex), mesh.indices.end(),
                      mesh.indices[place.firstIndex]);
            place.hidden = 1;
        }
    }
}

} // namespace Cobaltine::Tintwork
