#pragma once
// Keeps the drawn picture in a texture while a gesture moves it. A pan, a pinch, a wheel or
// trackpad zoom and a zoom animation change nothing in the picture but where it lands, yet
// drawing every region polygon again costs the software renderer about the same on every frame;
// so while the picture moves, its images are hidden and one textured quad of the picture, drawn
// once into a render target, moves in their place. When the picture settles the images show again
// and are drawn sharp. The colour numbers are not cached: they are drawn live over either.
//
// The cache is drawn again whenever what the images would draw changed (a mesh rebuilt or painted,
// an image shown or hidden, the selection texture or the picture's size changed) or the renderer
// lost it (it lives only there): before a gesture that finds it stale (so a tap or a selection
// change shows at once, even in the middle of a pinch), and ahead of time once the picture has
// been still for IdleFramesBeforeCaching frames.
//
// Spaces: the cache texture covers the picture's pixel rect (the container's local rect, picture
// pixels) at CacheScale texels per picture pixel; it is shown by a raw image filling the container.
// Without a renderer (pure layout tests) nothing is ever cached. Main thread only.
#include "engine/Component.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {
class DrawList;
class Graphic;
class RawImage;
class RectTransform;
class Texture;
} // namespace Engine

namespace Cobaltine::Tintwork {

class PictureCreator;
class PictureScrollArea;

class PictureMotionCache : public Engine::Component {
public:
    // Frames of stillness before a stale cache is drawn ahead of the next gesture.
    static constexpr int IdleFramesBeforeCaching = 30;
    // Frames after a wheel or trackpad zoom step during which the picture still counts as moving.
    static constexpr int WheelSettleFrames = 8;
    // The cache is as sharp as the picture drawn at this many times its fitting zoom.
    static constexpr float ZoomResolution = 2;

    // --- configuration (before the first frame) ---
    PictureScrollArea* scrollArea = nullptr; // observer: whose gestures move the picture
    PictureCreator* creator = nullptr;       // observer: the images to cache (hidden while cached)
    Engine::RawImage* cacheImage = nullptr;  // observer: fills the picture container, shows the cache
    // Graphics drawn over the images into the cache, and hidden with them while it shows (the
    // high-contrast outlines); each fills the picture container as the images do. Observers.
    std::vector<Engine::Graphic*> overlays;
    // The longest side of the cache texture in texels; the picture's own size when smaller.
    int maxTextureSide = 2048;

    PictureMotionCache();
    ~PictureMotionCache() override;

    // Whether the cache is shown in place of the images now.
    bool Showing() const { return showing; }
    // Times the cache was drawn (tests and benchmarks).
    int RenderCount() const { return renderCount; }
    Engine::Texture* CacheTexture() const { return target.get(); }
    // Appends what the creator's enabled images draw to list, their local space (picture pixels
    // from the rect's lower-left corner) scaled by (sx, sy) texels per picture pixel, in sibling
    // order; a texture drawn from the list holds the picture as the frame would show it.
    static void AppendImages(const PictureCreator& creator, float sx, float sy, Engine::DrawList& list,
                             const std::vector<Engine::Graphic*>& overlays = {});

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool Moving() const;
    // What the images draw now, as numbers that change with it.
    std::vector<uint64_t> CurrentKey() const;
    // The cache texture's size for the picture as placed now, texels.
    std::pair<int, int> TextureSize() const;
    bool Render();
    void Show(bool cached);

    std::unique_ptr<Engine::Texture> target;
    std::vector<uint64_t> cachedKey; // key of what the texture holds; empty: nothing
    std::vector<uint64_t> lastKey;   // key seen last frame, for counting still frames
    int stillFrames = 0;
    int wheelFrames = 0;
    bool showing = false;
    int renderCount = 0;
    uint64_t zoomListener = 0;
};

} // namespace Cobaltine::Tintwork
