/*
 * Makes a copy of the picture without its dark outlines and shows it over the picture at an
 * adjustable strength. Prepare draws the creator's images into a texture, has FillOutlines spread
 * the region colours into the dark texels, uploads the result and activates the object at strength
 * 0. SetStrength then changes the tint alone, and Clear hides the object and frees the texture.
 * The object is inactive until Prepare succeeds, and Prepare can run again to take a fresh copy.
 */
#include "picture/OutlineFade.h"

#include "engine/GameObject.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "picture/ColorNumbersText.h"
#include "picture/PictureArea.h"
#include "picture/PictureCreator.h"
#include "picture/PictureMotionCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Cobaltine::Tintwork {

OutlineFade* OutlineFade::Attach(PictureArea& area) {
    PictureCreator* creator = area.GetPictureCreator();
    ColorNumbersText* numbers = area.GetColorNumbersText();
    Engine::GameObject* container = area.PictureContainer() ? &area.PictureContainer()->Object() : nullptr;
    if (!creator || !numbers || !container)
        return nullptr;
    Engine::GameObject& object = Engine::UIObject::Create("outline_fade", *container);
    // Taking the numbers' index moves the numbers one place up.
    object.SetSiblingIndex(numbers->Object().SiblingIndex()); // over the picture, under the numbers
    Engine::RectTransform& rect = Engine::UIObject::RectOf(object);
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    auto& fade = object.AddComponent<OutlineFade>();
    fade.creator = creator;
    fade.SetRaycastTarget(false);
    object.SetActive(false);
    return &fade;
}

size_t OutlineFade::FillOutlines(Engine::Image& image, int maxDistance) {
    const int w = image.Width(), h = image.Height();
    if (w <= 0 || h <= 0)
        return 0;
    // All three channels must be dark: (24, 24, 24) is outline, while a deep red of (25, 0, 0)
    // already counts as region.
    auto isOutline = [](Engine::Rgba8 c) {
        return c.r <= OutlineLevel && c.g <= OutlineLevel && c.b <= OutlineLevel;
    };
    // A breadth-first fill from every region texel at once: each outline texel takes the colour
    // of the region texel nearest to it in steps, the first reached on ties.
    std::vector<int> distance(size_t(w) * size_t(h), -1);
    std::vector<size_t> frontier, next;
    Engine::Rgba8* px = image.Data();
    for (size_t i = 0; i < distance.size(); ++i)
        if (!isOutline(px[i])) {
            distance[i] = 0;
            frontier.push_back(i);
        }
    size_t filled = 0;
    for (int d = 1; d <= maxDistance && !frontier.empty(); ++d) {
        next.clear();
        // The frontier holds the texels settled in the step before. They carry a region colour by
        // now, so copying from them hands it one texel further out.
        for (size_t i : frontier) {
            const int x = int(i % size_t(w)), y = int(i / size_t(w));
            const int nx[4] = {x - 1, x + 1, x, x};
            const int ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h)
                    continue;
                const size_t j = size_t(ny[k]) * size_t(w) + size_t(nx[k]);
                // Reached by an equal or shorter path already. The test reads the distance and not
                // the colour, so a region's own texels are never overwritten.
                if (distance[j] >= 0)
                    continue;
                distance[j] = d;
                px[j] = px[i];
                next.push_back(j);
                ++filled;
            }
        }
        frontier.swap(next);
    }
    return filled;
}

bool OutlineFade::Prepare() {
    Engine::Renderer* renderer = Engine::Renderer::Current();
    const Engine::RectTransform* rect = creator ? creator->RectT() : nullptr;
    if (!renderer || !rect)
        return false;
    const RectF r = rect->Rect();
    if (r.width <= 0 || r.height <= 0)
        return false;
    // Shrinks a large picture but never enlarges a small one: 2048 x 1536 gives scale 0.5 and a
    // 1024 x 768 texture, 800 x 600 stays as it is.
    const float scale = std::min(1.0f, float(MaxTextureSide) / std::max(r.width, r.height));
    const int w = std::max(1, int(std::lround(r.width * scale)));
    const int h = std::max(1, int(std::lround(r.height * scale)));
    // The render target is kept as the texture: its CPU pixels hold the draw, are filled in place
    // and uploaded again (Apply). A quad of a point-sampled render target is drawn as a plain image
    // copy, as the motion cache's is.
    auto target = Engine::Texture::CreateRenderTarget(w, h, Engine::TextureFormat::Rgb24);
    target->SetName("outline-fade");
    target->SetFilter(Engine::TextureFilter::Point);
    Engine::DrawList list;
    PictureMotionCache::AppendImages(*creator, float(w) / r.width, float(h) / r.height, list);
    if (!renderer->DrawToTexture(list, *target, RgbaColor::Clear(), Engine::ReadBack::Whole))
        return false;
    // The fill distance shrinks with the texture to cover the same width of picture: 16 texels at
    // scale 0.5. At least 2 are kept, so that thin outlines still close at very small scales.
    FillOutlines(target->MutablePixels(), std::max(2, int(std::lround(MaxFillDistance * scale))));
    target->Apply();
    // Replaced only after the draw succeeded; a failed Prepare leaves the earlier copy and its
    // strength as they were.
    texture = std::move(target);
    SetTexture(texture.get());
    SetStrength(0);
    Object().SetActive(true);
    return true;
}

void OutlineFade::SetStrength(float value) {
    strength = std::clamp(value, 0.0f, 1.0f);
    SetTint({1, 1, 1, strength});
}

void OutlineFade::Clear() {
    Object().SetActive(false);
    // The graphic was given a plain pointer, so it has to let go before the owner frees the
    // texture.
    SetTexture(nullptr);
    texture.reset();
    strength = 0;
}

void OutlineFade::OnDestroy() {
    SetTexture(nullptr);
    texture.reset();
    RawImage::OnDestroy();
}

} // namespace Cobaltine::Tintwork
