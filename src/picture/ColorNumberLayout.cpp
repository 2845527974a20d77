#include "picture/ColorNumberLayout.h"

#include <algorithm>
#include <cmath>

namespace Cobaltine::Tintwork {

std::vector<int> ColorNumberLayout::GetDigits(int n) {
    if (n < 0)
        return {};
    if (n == 0)
        return {0};
    std::vector<int> digits;
    while (n > 0) {
        digits.push_back(n % 10);
        n /= 10;
    }
    return digits;
}

void ColorNumberLayout::AddVerticies(const Region& region, const std::vector<int>& digits,
                                     const std::vector<Engine::UIVertex>& glyphs,
                                     const ColorNumberSettings& s, std::vector<Engine::UIVertex>& out) {
    const float size = std::min(s.maxNumberSize, std::max(s.minNumberSize, float(region.numberSize)));
    if (size < s.minSizeToShow || digits.empty())
        return;
    // Measure the digits from their first three glyph vertices (top-left, top-right, bottom-right).
    float W = 0, H = 0;
    for (size_t j = 0; j < digits.size(); ++j) {
        const size_t d = size_t(digits[j]) * 6;
        if (d + 5 >= glyphs.size())
            return; // the font lacks this digit
        const Vec3 tl = glyphs[d].position, tr = glyphs[d + 1].position, br = glyphs[d + 2].position;
        W += std::fabs(tl.x - tr.x) + 1 + (j > 0 ? s.letterSpacing : 0);
        H = std::max(H, std::fabs(tl.y - br.y) + 1);
    }
    const float scale = size / std::max(W + 2 * s.padding, H + 2 * s.padding);
    float left = float(region.numberX) - 0.5f * scale * (W + 2 * s.padding) + scale * s.padding;
    const float numberY = float(region.numberY);
    for (size_t j = digits.size(); j-- > 0;) {
        const size_t d = size_t(digits[j]) * 6;
        const Vec3 tl = glyphs[d].position, tr = glyphs[d + 1].position, br = glyphs[d + 2].position;
        const float a = scale * (std::fabs(tl.x - tr.x) + 1) * 0.5f;
        const float b = scale * (std::fabs(tl.y - br.y) + 1) * 0.5f;
        const float cx = left + a, right = cx + a, top = numberY + b, bottom = numberY - b;
        const Vec2 corners[6] = {{cx - a, top},   {right, top},     {right, bottom},
                                 {right, bottom}, {cx - a, bottom}, {cx - a, top}};
        for (int k = 0; k < 6; ++k) {
            Engine::UIVertex v = glyphs[d + size_t(k)];
            v.position.x = corners[k].x;
            v.position.y = corners[k].y;
            out.push_back(v);
        }
        left = cx + a + scale * s.letterSpacing;
    }
}

void ColorNumberLayout::AddNumber(const Region& region, const std::vector<Engine::UIVertex>& glyphs,
                                  const ColorNumberSettings& settings, std::vector<Engine::UIVertex>& out) {
    AddVerticies(region, GetDigits(region.colorIndex + 1), glyphs, settings, out);
}

void ColorNumberLayout::Build(LevelData& level, const std::vector<Engine::UIVertex>& glyphs,
                              const ColorNumberSettings& settings, std::vector<Engine::UIVertex>& out) {
    const LevelFileData* file = level.LevelFileData();
    if (!file)
        return;
    const auto& colored = level.LevelSaveData()->coloredRegions;
    for (const Region& region : file->regions) {
        if (region.colorIndex < 0 || colored.Contains(region.id))
            continue;
        AddNumber(region, glyphs, settings, out);
    }
}

} // namespace Cobaltine::Tintwork
