/*
 * Draws a level's picture enlarged into a render target, then averages the pixels read back down
 * to the requested size. The constructor builds the offscreen canvas and picture object once; each
 * Render sizes them for the level, binds it to the creator, draws, unbinds it and reduces the
 * result. ForScene gives callers of one scene the same instance, so they also share the frame
 * counters that Render advances and RendersThisFrame reads.
 */
#include "ui/library/ThumbnailRenderer.h"

#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/gfx/OffscreenCanvas.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/UIRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "levels/LevelData.h"
#include "levels/LevelFileData.h"
#include "picture/PictureCreator.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Cobaltine::Tintwork {

ThumbnailRenderer::ThumbnailRenderer(Engine::Scene& owner) : scene(&owner) {
    canvas = &Engine::UIObject::CreateCanvas(owner, "thumbnail canvas");
    canvas->Object().AddComponent<Engine::OffscreenCanvas>();
    canvas->SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize);
    // A scale factor of 1 keeps one canvas unit equal to one target pixel, which the scale
    // computed in Render relies on.
    canvas->SetScaleFactorSetting(1);
    pictureObject = &Engine::UIObject::Create("thumbnail picture", canvas->Object());
    // Bottom-left at the canvas origin, which is the render target's bottom-left pixel (y-up).
    Engine::RectTransform& rect = Engine::UIObject::RectOf(*pictureObject);
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({0, 0});
    creator = &pictureObject->AddComponent<PictureCreator>();
}

ThumbnailRenderer::~ThumbnailRenderer() = default;

std::shared_ptr<ThumbnailRenderer> ThumbnailRenderer::ForScene(Engine::Scene& scene) {
    // Weak: the renderer goes with the last grid that holds it, and a scene made later at the same
    // address (the old one is gone with its grids) gets a new one.
    static std::vector<std::pair<Engine::Scene*, std::weak_ptr<ThumbnailRenderer>>> shared;
    // Dropping expired entries first means that a match below still has a holder, so lock()
    // returns a live renderer and not null.
    std::erase_if(shared, [](const auto& e) { return e.second.expired(); });
    for (const auto& [owner, renderer] : shared)
        if (owner == &scene)
            return renderer.lock();
    auto renderer = std::make_shared<ThumbnailRenderer>(scene);
    shared.emplace_back(&scene, renderer);
    return renderer;
}

// Nothing resets frameRenders when a frame begins; a count left from an earlier frame is
// recognised by budgetFrame and read as 0.
int ThumbnailRenderer::RendersThisFrame() const {
    return budgetFrame == scene->FrameCount() ? frameRenders : 0;
}

size_t ThumbnailRenderer::TargetTexels() const {
    return target ? size_t(target->Width()) * size_t(target->Height()) : 0;
}

// The division rounds down: 330 x 330 gives 1024 / 330 = 3, 400 x 300 gives 2, and a side of 2000
// gives 0, which the clamp raises to 1. The 1 inside max avoids dividing by zero for an empty
// size.
int ThumbnailRenderer::SupersampleFor(int width, int height) {
    const int side = std::max({width, height, 1});
    return std::clamp(MaxTargetSide / side, 1, MaxSupersample);
}

// Sums one output row's blocks at a time, reading src row by row. Source columns and rows beyond
// the last whole block are ignored: a width of 7 with factor 3 gives 2 pixels and leaves the
// seventh column out.
Engine::Image ThumbnailRenderer::Downsample(const Engine::Image& src, int factor) {
    factor = std::max(factor, 1);
    const int w = src.Width() / factor, h = src.Height() / factor;
    Engine::Image out(w, h);
    // Adding half before dividing rounds to nearest. With factor 3, n is 9 and half is 4, so a sum
    // of 1400 becomes 1404 / 9 = 156, where plain division would give 155.
    const uint32_t n = uint32_t(factor * factor), half = n / 2;
    std::vector<uint32_t> sums(size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int sy = y * factor; sy < (y + 1) * factor; ++sy) {
            const Engine::Rgba8* row = src.Data() + size_t(sy) * size_t(src.Width());
            for (int x = 0; x < w; ++x) {
                uint32_t* s = &sums[size_t(x) * 4];
                for (int sx = x * factor; sx < (x + 1) * factor; ++sx) {
                    s[0] += row[sx].r;
                    s[1] += row[sx].g;
                    s[2] += row[sx].b;
                    s[3] += row[sx].a;
                }
            }
        }
        Engine::Rgba8* dst = out.Data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const uint32_t* s = &sums[size_t(x) * 4];
            dst[x] = {uint8_t((s[0] + half) / n), uint8_t((s[1] + half) / n), uint8_t((s[2] + half) / n),
                      uint8_t((s[3] + half) / n)};
        }
    }
    return out;
}

bool ThumbnailRenderer::Render(LevelData& level, int width, int height, Engine::Image& out) {
    const LevelFileData* file = level.LevelFileData();
    if (!file || width < 1 || height < 1 || file->imageWidth < 1 || file->imageHeight < 1) {
        LogError("[ThumbnailRenderer] Nothing to render for " + level.Id() + ": " +
                 (file ? "empty size" : "its file is not loaded"));
        return false;
    }
    const int factor = SupersampleFor(width, height);
    const int tw = width * factor, th = height * factor;
    if (!target || target->Width() != tw || target->Height() != th) {
        // The old target is released before the new one is made, so the two are not held at once.
        target.reset();
        target = Engine::Texture::CreateRenderTarget(tw, th);
        target->SetName("thumbnail render target");
    }
    canvas->SetTargetSizeOverride(Vec2(float(tw), float(th)));
    Engine::RectTransform& rect = Engine::UIObject::RectOf(*pictureObject);
    const float iw = float(file->imageWidth), ih = float(file->imageHeight);
    rect.SetSizeDelta({iw, ih});
    // Each axis is scaled separately, so the aspect is not kept: a 200 x 100 picture for a 300 x
    // 300 tile has a 900 x 900 target and scales of 4.5 and 9.
    rect.SetLocalScale({float(tw) / iw, float(th) / ih, 1});
    creator->Setup(&level, nullptr);
    // A renderer of its own per draw: its cache of converted vertices (as large as the picture's
    // mesh) goes with it instead of staying behind.
    Engine::UIRenderer renderer;
    const bool drawn =
        renderer.RenderToTexture(canvas->Object(), *target, RgbaColor::White(), Engine::ReadBack::Whole);
    // Comes before the check of drawn, so a failed draw also leaves the creator without a
    // reference to the level.
    creator->Clear();
    if (!drawn) {
        LogError("[ThumbnailRenderer] The picture of " + level.Id() + " could not be drawn.");
        return false;
    }
    // Failed draws return above, so they count neither here nor in the frame's budget, and they
    // leave out untouched.
    ++renderCount;
    if (budgetFrame != scene->FrameCount()) {
        budgetFrame = scene->FrameCount();
        frameRenders = 0;
    }
    ++frameRenders;
    out = Downsample(target->Pixels(), factor);
    return true;
}

} // namespace Cobaltine::Tintwork
