#pragma once
// The texture that fills the uncoloured regions of the selected colour: soft diagonal stripes in
// two light greys that read as "tap me" without hiding the outlines. It is mapped one texel per
// picture pixel from the picture's origin, and the renderer clamps texture coordinates instead of
// repeating, so the texture is made as large as the picture it serves. It is a generated texture:
// the only picture-sized copy of it is the renderer's.
#include <memory>

namespace Engine {
class Texture;
}

namespace Cobaltine::Tintwork {

struct SelectionPattern {
    // Stripe period in texels.
    static constexpr int Period = 16;
    // A pattern texture of at least width x height texels.
    static std::unique_ptr<Engine::Texture> Create(int width, int height);
    // Makes sure texture covers width x height, recreating it when it is smaller (or missing).
    static void EnsureCovers(std::unique_ptr<Engine::Texture>& texture, int width, int height);
};

} // namespace Cobaltine::Tintwork
