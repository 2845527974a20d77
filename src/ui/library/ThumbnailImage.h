#pragma once
// A library tile's picture: a raw image that owns the texture it draws (the picture rendered at the
// tile's pixel size by ThumbnailRenderer; opaque and point-sampled), so the texture lives exactly as
// long as the object that shows it. PixelWidth/PixelHeight: the size it was rendered for; State: the
// level state it shows (ThumbnailCache::StateOf); PictureSize: the picture's own size in its pixels
// (its aspect, known without its file). Main thread only.
#include "common/Types.h"
#include "engine/gfx/RawImage.h"
#include "engine/gfx/Texture.h"

#include <cstdint>
#include <memory>

namespace Cobaltine::Tintwork {

class ThumbnailImage : public Engine::RawImage {
public:
    // Takes the pixels (rows top first) as the new texture: the texture is reused when the size is
    // the same (its content version increases), and made again otherwise.
    void SetPixels(Engine::Image pixels, uint64_t state, Vec2 pictureSize);
    // Lets the texture go (an entry that is reused for another level).
    void ClearPixels();

    const Engine::Texture* OwnedTexture() const { return texture.get(); }
    bool HasPixels() const { return texture != nullptr; }
    int PixelWidth() const { return texture ? texture->Width() : 0; }
    int PixelHeight() const { return texture ? texture->Height() : 0; }
    uint64_t State() const { return state; }
    Vec2 PictureSize() const { return pictureSize; }
    // Texels held (the cache's memory bound).
    size_t Texels() const { return texture ? size_t(texture->Width()) * size_t(texture->Height()) : 0; }

protected:
    void OnDestroy() override;

private:
    std::unique_ptr<Engine::Texture> texture;
    uint64_t state = 0;
    Vec2 pictureSize{0, 0};
};

} // namespace Cobaltine::Tintwork
