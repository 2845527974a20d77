#include "ui/library/ThumbnailImage.h"

namespace Cobaltine::Tintwork {

void ThumbnailImage::SetPixels(Engine::Image pixels, uint64_t newState, Vec2 size) {
    state = newState;
    pictureSize = size;
    if (texture && texture->Width() == pixels.Width() && texture->Height() == pixels.Height()) {
        texture->CopyFrom(pixels, 0, 0);
        texture->Apply();
        return;
    }
    SetTexture(nullptr);
    // Opaque and drawn at its own pixel size: point sampling lets a renderer copy it as a blit (the
    // software renderer's fast path) instead of rasterising two textured triangles.
    texture = std::make_unique<Engine::Texture>(std::move(pixels), Engine::TextureFormat::Rgb24);
    texture->SetFilter(Engine::TextureFilter::Point);
    texture->SetName("thumbnail");
    SetTexture(texture.get());
    SetVerticesDirty();
}

void ThumbnailImage::ClearPixels() {
    SetTexture(nullptr);
    texture.reset();
    state = 0;
    pictureSize = {0, 0};
}

void ThumbnailImage::OnDestroy() {
    SetTexture(nullptr);
    RawImage::OnDestroy();
}

} // namespace Cobaltine::Tintwork
