/*
 * Draws the number of a region's colour by copying digit quads from a glyph stream, scaling them
 * to the region's number size and centring them on its number point. AddNumber does one region,
 * whatever its progress: GetDigits splits the number and AddVerticies appends the quads. Build
 * does a whole level with the same arithmetic written inline, skips coloured regions and replaces
 * the output. A change to measuring or placing must be made in both paths, or they place the same
 * number differently.
 */
#include "picture/ColorNumberLayout.h"

#include <algorithm>
#include <cmath>

namespace Cobaltine::Tintwork {

// Peels digits off from the right, so 120 gives {0, 2, 1} and AddVerticies walks the list
// backwards. Zero has its own case because the loop would end before pushing anything.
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
    const float clamped = std::min(s.maxNumberSize, std::max(s.minNumberSize, float(region.numberSize)));
    if (clamped < s.minSizeToShow || digits.empty())
        return;
    const float size = clamped * s.sizeScale;
    // Measure the digits from their first three glyph vertices (top-left, top-right, bottom-right).
    float W = 0, H = 0;
    for (size_t j = 0; j < digits.size(); ++j) {
        const size_t d = size_t(digits[j]) * 6;
        // Every digit is checked here, before the first vertex is written, so a missing one leaves
        // out untouched rather than holding half a number.
        if (d + 5 >= glyphs.size())
            return; // the font lacks this digit
        const Vec3 tl = glyphs[d].position, tr = glyphs[d + 1].position, br = glyphs[d + 2].position;
        W += std::fabs(tl.x - tr.x) + 1 + (j > 0 ? s.letterSpacing : 0);
        H = std::max(H, std::fabs(tl.y - br.y) + 1);
    }
    // The longer side of the padded box becomes size. Two digits with quads 9 wide and 19 high,
    // without padding or spacing, give W = 20 and H = 20, so size 40 makes scale 2.
    const float scale = size / std::max(W + 2 * s.padding, H + 2 * s.padding);
    // The padding terms cancel out, leaving numberX - scale * W / 2: padding makes the number
    // smaller but does not shift it. In the example, left is numberX - 20.
    float left = float(region.numberX) - 0.5f * scale * (W + 2 * s.padding) + scale * s.padding;
    const float numberY = float(region.numberY);
    // The ones digit comes first in digits, so counting down puts the leading digit leftmost. In
    // the example the quads meet at numberX and end at numberX + 20.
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
                              const ColorNumberSettings& s, std::vector<Engine::UIVertex>& out,
                              std::vector<NumberRun>* runs) {
    const LevelFileData* file = level.LevelFileData();
    size_t written = 0; // vertices of out that hold this build's numbers
    if (runs)
        runs->clear();
    if (!file) {
        out.clear();
        return;
    }
    // The same arithmetic as AddNumber for every region, with what does not change between regions
    // taken out of the loop: each digit's measured box, and which regions are coloured (one pass
    // over the coloured ids instead of a set lookup per region).
    const size_t regionCount = file->regions.size();
    const auto& coloredSet = level.LevelSaveData()->coloredRegions;
    std::vector<uint8_t> colored(regionCount, 0);
    for (int32_t id : coloredSet)
        if (id >= 0 && size_t(id) < regionCount)
            colored[size_t(id)] = 1;
    float inkW[10], inkH[10];
    bool has[10];
    for (size_t d = 0; d < 10; ++d) {
        // Digit d needs entries up to 6d + 5, so a stream of 30 vertices has digits 0 to 4. For a
        // missing digit inkW and inkH stay unset: test has before reading them.
        has[d] = d * 6 + 5 < glyphs.size();
        if (!has[d])
            continue;
        const Vec3 tl = glyphs[d * 6].position, tr = glyphs[d * 6 + 1].position,
                   br = glyphs[d * 6 + 2].position;
        inkW[d] = std::fabs(tl.x - tr.x) + 1;
        inkH[d] = std::fabs(tl.y - br.y) + 1;
    }
    for (size_t i = 0; i < regionCount; ++i) {
        const Region& region = file->regions[i];
        // An id outside the flag table cannot index it, so such a region is looked up in the set
        // itself.
        const bool isColored = region.id >= 0 && size_t(region.id) < regionCount
                                   ? colored[size_t(region.id)] != 0
                                   : coloredSet.Contains(region.id);
        if (region.colorIndex < 0 || isColored)
            continue;
        const float clamped = std::min(s.maxNumberSize, std::max(s.minNumberSize, float(region.numberSize)));
        if (clamped < s.minSizeToShow)
            continue;
        const float size = clamped * s.sizeScale;
        // Decimal digits of colour index + 1, least significant first.
        int digits[10];
        int count = 0;
        // The colour index is at least 0 here, so there is at least one digit, and ten places hold
        // the largest 32-bit int: the bound on count cuts nothing off.
        for (int n = region.colorIndex + 1; n > 0 && count < 10; n /= 10)
            digits[count++] = n % 10;
        float W = 0, H = 0;
        bool complete = true;
        for (int j = 0; j < count; ++j) {
            const int d = digits[j];
            complete = complete && has[d];
            if (!complete)
                break;
            W += inkW[d] + (j > 0 ? s.letterSpacing : 0);
            H = std::max(H, inkH[d]);
        }
        if (!complete)
            continue; // the font lacks a digit of this number
        const float scale = size / std::max(W + 2 * s.padding, H + 2 * s.padding);
        float left = float(region.numberX) - 0.5f * scale * (W + 2 * s.padding) + scale * s.padding;
        const float numberY = float(region.numberY);
        // Written in place into out's room: a buffer kept from the last build is overwritten
        // without being cleared first, so each byte is written once.
        const size_t need = written + size_t(count) * 6;
        // Doubling keeps reallocations few: from 12 vertices, a need of 18 grows out to 24. The
        // pointer v is taken afterwards because resize may move the storage.
        if (need > out.size())
            out.resize(std::max(need, 2 * out.size()));
        Engine::UIVertex* v = out.data() + written;
        // Only drawn numbers get a run, so runs can be shorter than the region list. An offset,
        // unlike a pointer, survives later growth of out.
        if (runs)
            runs->push_back({uint32_t(i), uint32_t(written)});
        written = need;
        for (int j = count; j-- > 0;) {
            const size_t d = size_t(digits[j]);
            const float a = scale * inkW[d] * 0.5f;
            const float b = scale * inkH[d] * 0.5f;
            const float cx = left + a, right = cx + a, top = numberY + b, bottom = numberY - b;
            const float xs[6] = {cx - a, right, right, right, cx - a, cx - a};
            const float ys[6] = {top, top, bottom, bottom, bottom, top};
            for (size_t k = 0; k < 6; ++k, ++v) {
                *v = glyphs[d * 6 + k];
                v->position.x = xs[k];
                v->position.y = ys[k];
            }
            left = cx + a + scale * s.letterSpacing;
        }
    }
    // Drops the spare room from doubling and the tail of a longer earlier build; the capacity
    // stays for the next build.
    out.resize(written);
}

} // namespace Cobaltine::Tintwork
