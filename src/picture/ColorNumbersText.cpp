#include "picture/ColorNumbersText.h"

#include "levels/LevelData.h"

#include <cmath>

namespace Cobaltine::Tintwork {

namespace {
bool SameQuadVertex(const Engine::UIVertex& a, const Engine::UIVertex& b) {
    // The same arithmetic may round differently when done for one region or in the batched pass.
    constexpr float Tolerance = 1e-3f;
    return std::fabs(a.position.x - b.position.x) < Tolerance &&
           std::fabs(a.position.y - b.position.y) < Tolerance && a.uv == b.uv;
}

// Takes the run of vertices equal to number (one region's number, six per digit) out of stream;
// numbers start at multiples of six. Nothing when it is not there (a number too small to show).
void RemoveNumber(std::vector<Engine::UIVertex>& stream, const std::vector<Engine::UIVertex>& number) {
    if (number.empty() || number.size() > stream.size())
        return;
    for (size_t at = 0; at + number.size() <= stream.size(); at += 6) {
        bool same = true;
        for (size_t k = 0; k < number.size() && same; ++k)
            same = SameQuadVertex(stream[at + k], number[k]);
        if (same) {
            stream.erase(stream.begin() + std::ptrdiff_t(at),
                         stream.begin() + std::ptrdiff_t(at + number.size()));
            return;
        }
    }
}
} // namespace

void ColorNumbersText::SetHiddenRegion(int regionIndex) {
    if (regionIndex == hiddenRegion)
        return;
    hiddenRegion = regionIndex;
    SetVerticesDirty();
}

void ColorNumbersText::OnPopulateMesh(Engine::UIMesh& mesh) {
    const std::vector<Engine::UIVertex>& glyphs = GlyphStream();
    if (glyphs.empty() || !levelData || !levelData->LevelFileData()) {
        Text::OnPopulateMesh(mesh); // the plain digits, as laid out
        return;
    }
    ColorNumberLayout::Build(*levelData, glyphs, settings, numbers);
    const auto& regions = levelData->LevelFileData()->regions;
    if (hiddenRegion >= 0 && size_t(hiddenRegion) < regions.size()) {
        std::vector<Engine::UIVertex> hidden;
        ColorNumberLayout::AddNumber(regions[size_t(hiddenRegion)], glyphs, settings, hidden);
        RemoveNumber(numbers, hidden);
    }
    MeshFromStream(numbers, mesh);
}

} // namespace Cobaltine::Tintwork
