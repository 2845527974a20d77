#pragma once
// Rendered thumbnail pictures of one grid, reused per level, state and pixel size, so binding a tile
// to a level whose picture was already rendered in the same state and size only moves that image
// under the tile: nothing is drawn again while the grid scrolls. A level's state is its progress
// (the coloured region ids in order, and whether it is completed); a changed state renders the
// picture once, at its next bind, and so does a new pixel size (a window resize).
//
// Each entry is a UI object holding a ThumbnailImage: the picture rendered by ThumbnailRenderer
// into a texture of the tile's pixel size, which the image owns. An entry lives under the tile that
// uses it, or parked (inactive, so never drawn) under the cache's own container. At most Capacity
// entries are kept, and parked ones only while all textures together stay within MaxTexels; the
// least recently used parked entry is reused or dropped first. The renderer is the scene's shared one
// (ThumbnailRenderer::ForScene), so every grid draws through one render target and one budget of
// renders per frame (CanRenderNow; Acquire itself renders whenever it must).
//
// Rendering needs the level's parsed file attached; the texture needs no file afterwards, so the
// load manager may unload the level at any time without touching what a tile shows. Main thread
// only.
#include "common/Types.h"
#include "ui/library/ThumbnailRenderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Cobaltine::Tintwork {

class LevelData;
class ThumbnailImage;

class ThumbnailCache {
public:
    static constexpr size_t Capacity = 64;
    // Texels of every kept texture together: 16 MB of RGBA, about 38 tiles of 330 x 330 pixels.
    static constexpr size_t MaxTexels = size_t(4) << 20;

    // container: where parked images wait (made inactive); the scene owns it. renderer: none for the
    // scene's shared one.
    explicit ThumbnailCache(Engine::GameObject& container,
                            std::shared_ptr<ThumbnailRenderer> renderer = nullptr);
    ~ThumbnailCache();
    ThumbnailCache(const ThumbnailCache&) = delete;
    ThumbnailCache& operator=(const ThumbnailCache&) = delete;

    // The level's image under parent, width x height pixels, rendered now when there is none of the
    // level's current state at that size (the file must then be attached). none when it would need
    // a render and the file is not attached, or the render failed.
    ThumbnailImage* Acquire(LevelData& level, Engine::GameObject& parent, int width, int height);
    // Parks the level's image again.
    void Release(LevelData& level);
    // An image of the level's current state at width x height exists: Acquire renders nothing.
    bool IsCurrent(LevelData& level, int width, int height) const;
    // The picture's own size (its pixels) as last rendered, known without its file; false when the
    // level has no image.
    bool PictureSizeOf(const LevelData& level, Vec2& size) const;

    // Whether the frame's budget of renders (shared by every grid of the scene) has room for one more.
    bool CanRenderNow() const { return renderer->CanRenderThisFrame(); }
    const ThumbnailRenderer& Renderer() const { return *renderer; }

    // Pictures rendered (a render into a reused entry counts too); lets tests see that binding reuses.
    int BuildCount() const { return buildCount; }
    size_t Size() const { return entries.size(); }
    // Texels of every kept texture.
    size_t TexelsHeld() const;

    // The state key of a level's progress.
    static uint64_t StateOf(LevelData& level);

private:
    struct Entry {
        LevelData* level = nullptr;
        Engine::GameObject* holder = nullptr; // in the scene; owned by its parent
        ThumbnailImage* image = nullptr;
        uint64_t lastUse = 0;
        bool inUse = false;
    };
    Entry* Find(const LevelData& level);
    const Entry* Find(const LevelData& level) const;
    Entry& Allocate(LevelData& level);
    // Drops the textures of the least recently used parked entries until the texels fit.
    void Trim();

    Engine::GameObject& container;
    std::shared_ptr<ThumbnailRenderer> renderer;
    std::vector<Entry> entries;
    uint64_t useClock = 0;
    int buildCount = 0;
};

} // namespace Cobaltine::Tintwork
