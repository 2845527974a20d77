/*
 * Keeps rendered thumbnails so that a tile coming back into view need not be rendered again.
 * Acquire returns the image for a level under the given tile, rendering it if the size or the
 * colouring has changed; Release parks it under the inactive container with its pixels kept.
 * Allocate finds a slot for a new level, and Trim drops the oldest parked pixels while the total
 * exceeds MaxTexels. An entry marked inUse is never taken by either.
 */
#include "ui/library/ThumbnailCache.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "levels/LevelData.h"
#include "levels/LevelFileData.h"
#include "ui/library/ThumbnailImage.h"

namespace Cobaltine::Tintwork {

ThumbnailCache::ThumbnailCache(Engine::GameObject& container, std::shared_ptr<ThumbnailRenderer> shared)
    : container(container),
      renderer(shared ? std::move(shared) : ThumbnailRenderer::ForScene(container.GetScene())) {
    // Parked thumbnails are children of this object, so its inactive state keeps them from being
    // drawn.
    container.SetActive(false);
    entries.reserve(Capacity);
}

// The entries' objects belong to the scene (each under a tile or the container) and go with it.
ThumbnailCache::~ThumbnailCache() = default;

uint64_t ThumbnailCache::StateOf(LevelData& level) {
    // FNV-1a over the ids in colouring order: a restart that colours other regions is a new state.
    const auto record = level.LevelSaveData();
    // Completion changes the starting value, so a finished level differs from one with the same
    // regions coloured but not yet marked completed.
    uint64_t h = 1469598103934665603ull ^ (record->isCompleted ? 0x9e3779b97f4a7c15ull : 0);
    for (int32_t id : record->coloredRegions.Values()) {
        h ^= uint64_t(uint32_t(id));
        h *= 1099511628211ull;
    }
    return h ^ record->coloredRegions.Size();
}

ThumbnailCache::Entry* ThumbnailCache::Find(const LevelData& level) {
    for (Entry& e : entries)
        if (e.level == &level)
            return &e;
    return nullptr;
}

const ThumbnailCache::Entry* ThumbnailCache::Find(const LevelData& level) const {
    for (const Entry& e : entries)
        if (e.level == &level)
            return &e;
    return nullptr;
}

size_t ThumbnailCache::TexelsHeld() const {
    size_t n = 0;
    for (const Entry& e : entries)
        n += e.image->Texels();
    return n;
}

// Looks for a slot in order of cost: one emptied by Trim, then the oldest parked one, then a new
// object. The caller must have checked that the level has no entry yet, or it would get two.
ThumbnailCache::Entry& ThumbnailCache::Allocate(LevelData& level) {
    Entry* slot = nullptr;
    for (Entry& e : entries)
        if (!e.level && !e.inUse) {
            slot = &e; // its texture was dropped by Trim
            break;
        }
    // Below capacity a new entry is made instead, so parked pictures are kept as long as there is
    // room.
    if (!slot && entries.size() >= Capacity) {
        // Reuse the least recently used parked entry.
        for (Entry& e : entries)
            if (!e.inUse && (!slot || e.lastUse < slot->lastUse))
                slot = &e;
    }
    if (!slot) {
        // Below capacity, or every entry is under a tile (a grid never shows this many, but stay
        // correct if one does).
        Entry e;
        e.holder = &Engine::UIObject::Create("thumbnail", container);
        Engine::RectTransform& rect = Engine::UIObject::RectOf(*e.holder);
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetPivot({0.5f, 0.5f});
        e.image = &e.holder->AddComponent<ThumbnailImage>();
        e.image->SetRaycastTarget(false);
        entries.push_back(e);
        slot = &entries.back();
    }
    // Removes the former level's pixels before the slot is given its new owner.
    slot->image->ClearPixels();
    slot->level = &level;
    return *slot;
}

bool ThumbnailCache::IsCurrent(LevelData& level, int width, int height) const {
    // The state is compared last, since it walks all coloured regions; a missing entry or another
    // size settles the answer sooner.
    const Entry* e = Find(level);
    return e && e->image->HasPixels() && e->image->PixelWidth() == width &&
           e->image->PixelHeight() == height && e->image->State() == StateOf(level);
}

bool ThumbnailCache::PictureSizeOf(const LevelData& level, Vec2& size) const {
    const Entry* e = Find(level);
    if (!e || !e->image->HasPixels())
        return false;
    // The size of the picture itself, as stored by Acquire, not of the thumbnail. On false, size
    // is left untouched.
    size = e->image->PictureSize();
    return true;
}

ThumbnailImage* ThumbnailCache::Acquire(LevelData& level, Engine::GameObject& parent, int width, int height) {
    if (!IsCurrent(level, width, height)) {
        if (!level.LevelFileData() || width < 1 || height < 1)
            return nullptr;
        Engine::Image pixels;
        // Rendered before a slot is chosen, so a failure returns null without displacing another
        // level's thumbnail.
        if (!renderer->Render(level, width, height, pixels))
            return nullptr;
        // An outdated entry of the same level gets the new pixels, which keeps one entry per
        // level.
        Entry* e = Find(level);
        if (!e)
            e = &Allocate(level);
        const LevelFileData* file = level.LevelFileData();
        e->image->SetPixels(std::move(pixels), StateOf(level),
                            Vec2(float(file->imageWidth), float(file->imageHeight)));
        ++buildCount;
    }
    Entry* e = Find(level);
    // Marked before Trim runs, which could otherwise drop the very image that is about to be
    // returned.
    e->inUse = true;
    e->lastUse = ++useClock;
    if (e->holder->Parent() != &parent)
        e->holder->SetParent(&parent);
    Trim();
    return e->image;
}

void ThumbnailCache::Release(LevelData& level) {
    Entry* e = Find(level);
    if (!e || !e->inUse)
        return;
    // lastUse is not changed here: age counts from the last Acquire, not from the time of parking.
    e->inUse = false;
    if (e->holder->Parent() != &container)
        e->holder->SetParent(&container);
    Trim();
}

// With a limit of 100, 50 texels in use and 30 (older) and 40 parked, 120 are held: dropping the
// 30 leaves 90 and the loop ends.
void ThumbnailCache::Trim() {
    size_t held = TexelsHeld();
    while (held > MaxTexels) {
        Entry* oldest = nullptr;
        for (Entry& e : entries)
            if (!e.inUse && e.image->HasPixels() && (!oldest || e.lastUse < oldest->lastUse))
                oldest = &e;
        if (!oldest)
            return; // every texture is under a tile
        // Subtracted before the pixels are cleared, while the image still knows their number.
        // Clearing level then marks the slot as free for Allocate.
        held -= oldest->image->Texels();
        oldest->image->ClearPixels();
        oldest->level = nullptr;
    }
}

} // namespace Cobaltine::Tintwork
