#include "picture/PictureMotionCache.h"

#include "engine/GameObject.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/RawImage.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/RectTransform.h"
#include "picture/PictureCreator.h"
#include "picture/PictureImage.h"
#include "picture/PictureScrollArea.h"

#include <algorithm>
#include <cmath>

namespace Cobaltine::Tintwork {

namespace {
uint8_t ToByte(float v) {
    return uint8_t(std::min(1.0f, std::max(0.0f, v)) * 255.0f + 0.5f);
}
} // namespace

PictureMotionCache::PictureMotionCache() = default;
PictureMotionCache::~PictureMotionCache() = default;

void PictureMotionCache::OnCreate() {
    if (scrollArea)
        zoomListener = scrollArea->OnZoom.Add([this](Vec2) {
            // A wheel or trackpad step zooms in one frame, with no gesture state to tell it moves.
            if (scrollArea->CurrentState() == PictureScrollArea::State::None && !scrollArea->IsAnimating())
                wheelFrames = WheelSettleFrames;
        });
}

void PictureMotionCache::OnDestroy() {
    if (scrollArea && zoomListener)
        scrollArea->OnZoom.Remove(zoomListener);
    zoomListener = 0;
}

void PictureMotionCache::OnDisable() {
    Show(false);
}

bool PictureMotionCache::Moving() const {
    if (!scrollArea)
        return false;
    const auto state = scrollArea->CurrentState();
    return state == PictureScrollArea::State::Move || state == PictureScrollArea::State::Pinch ||
           scrollArea->IsAnimating() || wheelFrames > 0;
}

std::pair<int, int> PictureMotionCache::TextureSize() const {
    const Engine::RectTransform* rect = creator ? creator->RectT() : nullptr;
    if (!rect)
        return {1, 1};
    const RectF r = rect->Rect();
    // Screen pixels per picture pixel at the minimum zoom, where the whole picture shows.
    const float zoom = scrollArea ? scrollArea->CurrentZoom() : 1.0f;
    const float minZoom = scrollArea ? scrollArea->MinZoom() : 1.0f;
    const float onScreen = std::sqrt(std::fabs(rect->LocalToScreenMatrix().Determinant()));
    const float atFit = zoom > 0 ? onScreen * minZoom / zoom : onScreen;
    // Texels per picture pixel: sharp up to ZoomResolution times the fitting size, never more than
    // the picture's own pixels or the texture limit.
    float scale =
        std::min({1.0f, ZoomResolution * atFit, float(maxTextureSide) / std::max(r.width, r.height)});
    if (!(scale > 0))
        scale = 1;
    return {std::max(1, int(std::lround(r.width * scale))), std::max(1, int(std::lround(r.height * scale)))};
}

std::vector<uint64_t> PictureMotionCache::CurrentKey() const {
    std::vector<uint64_t> key;
    const Engine::RectTransform* rect = creator ? creator->RectT() : nullptr;
    if (!rect)
        return key;
    const RectF r = rect->Rect();
    key.push_back(uint64_t(std::lround(r.width * 16)) << 32 | uint64_t(std::lround(r.height * 16)));
    const auto [w, h] = TextureSize();
    key.push_back(uint64_t(w) << 32 | uint64_t(h));
    for (PictureImage* image : creator->PictureImages()) {
        // Dirty meshes are rebuilt before they are drawn: what they will draw is not known yet.
        key.push_back(image->VerticesDirty() ? ~uint64_t(0) : image->MeshVersion());
        key.push_back(image->Enabled() ? 1 : 0);
        const Engine::Texture* t = image->MainTexture();
        key.push_back(t ? t->ContentVersion() ^ (t->SizeVersion() << 40) : 0);
    }
    for (const Engine::Graphic* overlay : overlays) {
        key.push_back(overlay->VerticesDirty() ? ~uint64_t(0) : overlay->MeshVersion());
        key.push_back(overlay->Enabled() ? 1 : 0);
    }
    // The cache lives only in the renderer: when the renderer loses it, it is stale.
    const Engine::Renderer* renderer = Engine::Renderer::Current();
    key.push_back(renderer ? renderer->ContentLosses() : 0);
    return key;
}

void PictureMotionCache::OnUpdate() {
    const Engine::GameObject* container = creator ? creator->Object().Parent() : nullptr;
    if (!cacheImage || !Engine::Renderer::Current() || !container || !container->ActiveInHierarchy()) {
        Show(false);
        return;
    }
    const std::vector<uint64_t> key = CurrentKey();
    stillFrames = key == lastKey ? stillFrames + 1 : 0;
    lastKey = key;
    const bool fresh = !cachedKey.empty() && key == cachedKey;
    if (Moving()) {
        if (wheelFrames > 0)
            --wheelFrames;
        // Stale in the middle of a gesture (a selection changed): drawn again now, once.
        if (fresh || Render())
            Show(true);
        else
            Show(false);
        return;
    }
    Show(false);
    if (!fresh && stillFrames >= IdleFramesBeforeCaching)
        Render();
}

void PictureMotionCache::AppendImages(const PictureCreator& creator, float sx, float sy,
                                      Engine::DrawList& list, const std::vector<Engine::Graphic*>& overlays) {
    // The images' meshes in their own local space (they fill the creator's rect) mapped onto the
    // texture; drawn in sibling order like the frame would draw them.
    std::vector<Engine::Graphic*> drawn;
    for (PictureImage* image : creator.PictureImages())
        if (image->Enabled() && image->Object().ActiveSelf())
            drawn.push_back(image);
    // An overlay's object is hidden while the cache shows: what counts is whether it is switched on.
    for (Engine::Graphic* overlay : overlays)
        if (overlay->Enabled())
            drawn.push_back(overlay);
    for (Engine::Graphic* image : drawn) {
        const Engine::UIMesh& mesh = image->Mesh();
        const Engine::RectTransform* ir = image->GetRectTransform();
        if (mesh.Empty() || !ir)
            continue;
        const RectF local = ir->Rect();
        list.SetState(image->MainTexture(), nullptr);
        uint32_t base = 0;
        Engine::DrawVertex* out = list.AppendVertices(mesh.vertices.size(), base);
        for (const Engine::UIVertex& v : mesh.vertices) {
            out->position = {(v.position.x - local.x) * sx, (v.position.y - local.y) * sy};
            out->color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
            out->uv = v.uv;
            ++out;
        }
        const uint32_t count = uint32_t(mesh.vertices.size());
        uint32_t* idx = list.AppendIndices(mesh.indices.size() / 3 * 3);
        size_t kept = 0;
        // Groups the image hides draw nothing either.
        Engine::ForEachDrawnRun(
            image->HiddenIndexGroups(), mesh.indices.size() / 3 * 3, [&](size_t from, size_t to) {
                for (size_t i = from; i < to; i += 3) {
                    const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
                    if (a >= count || b >= count || c >= count || a == b || b == c || a == c)
                        continue; // bad or empty triangles draw nothing
                    idx[kept++] = base + a;
                    idx[kept++] = base + b;
                    idx[kept++] = base + c;
                }
            });
        list.DropLastIndices(mesh.indices.size() / 3 * 3 - kept);
    }
}

bool PictureMotionCache::Render() {
    Engine::Renderer* renderer = Engine::Renderer::Current();
    const Engine::RectTransform* rect = creator ? creator->RectT() : nullptr;
    if (!renderer || !rect)
        return false;
    const RectF r = rect->Rect();
    if (r.width <= 0 || r.height <= 0)
        return false;
    const auto [w, h] = TextureSize();
    if (!target || target->Width() != w || target->Height() != h) {
        target = Engine::Texture::CreateRenderTarget(w, h, Engine::TextureFormat::Rgb24);
        target->SetName("picture-motion-cache");
        target->SetFilter(Engine::TextureFilter::Point);
        cacheImage->SetTexture(target.get());
    }
    const float sx = float(w) / r.width, sy = float(h) / r.height;
    Engine::DrawList list;
    AppendImages(*creator, sx, sy, list, overlays);
    // Not read back: the picture-sized result is kept once, in the renderer. A renderer that loses
    // it changes the key, and the cache is drawn again before it shows.
    if (!renderer->DrawToTexture(list, *target, RgbaColor::Clear(), Engine::ReadBack::None))
        return false;
    cachedKey = CurrentKey();
    ++renderCount;
    return true;
}

void PictureMotionCache::Show(bool cached) {
    if (cached == showing || !creator || !cacheImage)
        return;
    showing = cached;
    cacheImage->Object().SetActive(cached);
    creator->Object().SetActive(!cached);
    for (Engine::Graphic* overlay : overlays)
        overlay->Object().SetActive(!cached);
}

} // namespace Cobaltine::Tintwork
