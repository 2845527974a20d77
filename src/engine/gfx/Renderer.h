#pragma once
// What a drawing backend offers the layers above it: drawing a DrawList into the frame or into a
// render target, and reading pixels back. The SDL backend implements it; Renderer::Current() is
// the one in use (none without a backend, e.g. in tests of pure layout).
//
// Pixel rects are in the target's pixels, y-up (x, y is the bottom-left pixel); read-back images
// come out with rows top first, as Engine::Image keeps them. Main thread only.
#include "common/Types.h"
#include "engine/Image.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/ReadBack.h"

#include <optional>

namespace Engine {

class Texture;

class Renderer {
public:
    virtual ~Renderer();

    static Renderer* Current();
    static void SetCurrent(Renderer* renderer);

    // Size of the frame (the window's backbuffer or the headless surface) in pixels.
    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;

    // Draws into the frame, after clearing it to clearColor when one is given.
    virtual bool DrawToFrame(const DrawList& list, std::optional<Cobaltine::RgbaColor> clearColor) = 0;
    // Draws into a render target (a texture made with Texture::CreateRenderTarget), after clearing
    // it when a colour is given.
    virtual bool DrawToTexture(const DrawList& list, Texture& target,
                               std::optional<Cobaltine::RgbaColor> clearColor, ReadBack readBack) = 0;
    bool DrawToTexture(const DrawList& list, Texture& target,
                       std::optional<Cobaltine::RgbaColor> clearColor) {
        return DrawToTexture(list, target, clearColor, ReadBack::Whole);
    }
    // Reads a rect of the frame drawn so far; false when the rect leaves the frame.
    virtual bool ReadFramePixels(const PixelRect& rect, Image& out) = 0;

    // The surface ReadPixels reads: a render target (observer), or none for the frame. A target
    // must stay alive while it is active; set none (or another) before destroying it.
    virtual Texture* ActiveRenderTarget() const = 0;
    // False (and nothing changes) for a texture that is not a render target.
    virtual bool SetActiveRenderTarget(Texture* target) = 0;
    // Reads a rect of the active surface's backend copy, the latest draw included; false (and out
    // unchanged) when the rect is empty or leaves the surface.
    virtual bool ReadPixels(const PixelRect& rect, Image& out) = 0;
    // The whole frame drawn so far.
    Image ReadFrame();
    // How many times the backend lost what was drawn into render targets (a lost device or lost
    // targets). Whoever keeps a target's result only in the backend (drawn with ReadBack::None)
    // draws it again when this changes.
    virtual uint64_t ContentLosses() const { return 0; }
};

} // namespace Engine
