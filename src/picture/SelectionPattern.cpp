#include "picture/SelectionPattern.h"

#include "engine/gfx/Texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Cobaltine::Tintwork {

std::unique_ptr<Engine::Texture> SelectionPattern::Create(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const Engine::Rgba8 light{236, 236, 242, 255}, dark{196, 198, 212, 255};
    // The colour depends on (x + y) mod Period only: one period of texels, then every row is the
    // line of repeated periods starting y texels in.
    Engine::Rgba8 period[Period];
    for (int k = 0; k < Period; ++k) {
        // Distance along the stripe normal, smoothed over one texel at each edge.
        const float phase = std::fmod(float(k), float(Period)) / float(Period);
        const float band = std::clamp(std::fabs(phase - 0.5f) * 4 - 0.5f, 0.0f, 1.0f); // 0 dark .. 1 light
        auto mix = [band](uint8_t a, uint8_t b) { return uint8_t(std::lround(b + (a - b) * band)); };
        period[k] = {mix(light.r, dark.r), mix(light.g, dark.g), mix(light.b, dark.b), 255};
    }
    std::vector<Engine::Rgba8> line(size_t(width + Period));
    for (size_t i = 0; i < line.size(); ++i)
        line[i] = period[i % Period];
    // Made again from the line whenever the renderer needs the texels, so the picture-sized pattern
    // exists once, in the renderer, instead of a second time beside it.
    auto texture = std::make_unique<Engine::Texture>(
        width, height, Engine::TextureFormat::Rgb24,
        [line = std::move(line), width](Engine::Image& rows, int firstRow) {
            for (int r = 0; r < rows.Height(); ++r)
                std::copy_n(line.begin() + (firstRow + r) % Period, std::min(width, rows.Width()),
                            rows.Data() + size_t(r) * size_t(rows.Width()));
        });
    texture->SetName("selection-pattern");
    return texture;
}

void SelectionPattern::EnsureCovers(std::unique_ptr<Engine::Texture>& texture, int width, int height) {
    if (texture && texture->Width() >= width && texture->Height() >= height)
        return;
    const int w = std::max(width, texture ? texture->Width() : 0);
    const int h = std::max(height, texture ? texture->Height() : 0);
    texture = Create(w, h);
}

} // namespace Cobaltine::Tintwork
