#include "ui/library/ThumbnailCache.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "levels/LevelData.h"
#include "picture/PictureCreator.h"

namespace Cobaltine::Tintwork {

ThumbnailCache::ThumbnailCache(Engine::GameObject& container) : container(container) {
    container.SetActive(false);
    entries.reserve(Capacity);
}

uint64_t ThumbnailCache::StateOf(LevelData& level) {
    // FNV-1a over the ids in colouring order: a restart that colours other regions is a new state.
    const auto record = level.LevelSaveData();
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

ThumbnailCache::Entry& ThumbnailCache::Allocate(LevelData& level) {
    if (entries.size() < Capacity) {
        Entry e;
        e.holder = &Engine::UIObject::Create("thumbnail", container);
        Engine::RectTransform& rect = Engine::UIObject::RectOf(*e.holder);
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetPivot({0.5f, 0.5f});
        e.creator = &e.holder->AddComponent<PictureCreator>();
        entries.push_back(e);
        entries.back().level = &level;
        return entries.back();
    }
    // Reuse the least recently used parked entry.
    Entry* oldest = nullptr;
    for (Entry& e : entries)
        if (!e.inUse && (!oldest || e.lastUse < oldest->lastUse))
            oldest = &e;
    if (!oldest) {
        // Every entry is under a tile: a grid never shows this many, but stay correct if one does.
        Entry e;
        e.holder = &Engine::UIObject::Create("thumbnail", container);
        e.creator = &e.holder->AddComponent<PictureCreator>();
        entries.push_back(e);
        oldest = &entries.back();
    }
    oldest->creator->Clear();
    oldest->level = &level;
    oldest->builtFrom = nullptr;
    return *oldest;
}

PictureCreator* ThumbnailCache::Acquire(LevelData& level, Engine::GameObject& parent) {
    const LevelFileData* file = level.LevelFileData();
    if (!file)
        return nullptr;
    Entry* e = Find(level);
    if (!e)
        e = &Allocate(level);
    const uint64_t state = StateOf(level);
    if (e->builtFrom != file || e->state != state) {
        Engine::UIObject::RectOf(*e->holder)
            .SetSizeDelta({float(file->imageWidth), float(file->imageHeight)});
        e->creator->Setup(&level, nullptr);
        e->builtFrom = file;
        e->state = state;
        ++buildCount;
    }
    e->inUse = true;
    e->lastUse = ++useClock;
    if (e->holder->Parent() != &parent)
        e->holder->SetParent(&parent);
    return e->creator;
}

void ThumbnailCache::Release(LevelData& level) {
    Entry* e = Find(level);
    if (!e || !e->inUse)
        return;
    e->inUse = false;
    if (e->holder->Parent() != &container)
        e->holder->SetParent(&container);
    if (e->builtFrom != level.LevelFileData()) {
        // The file went away: the picture must never rebuild from it.
        e->creator->Clear();
        e->builtFrom = nullptr;
    }
}

bool ThumbnailCache::IsCurrent(LevelData& level) const {
    const Entry* e = Find(level);
    return e && e->builtFrom && e->builtFrom == level.LevelFileData();
}

} // namespace Cobaltine::Tintwork
