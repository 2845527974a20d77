#pragma once
// A tile of the library and My Works grids: the picture in its current state (a thumbnail texture
// rendered at the tile's pixel size from the level's file, loaded in the background), and marks for locked
// (lock and coin price), started and completed pictures, and the level of detail (easy, medium, detailed). A
// level whose file cannot be loaded shows "Cannot be opened" instead of an empty tile.
//
// Binding (Setup) shows the grid's ThumbnailCache image of the level when one of its current state
// and the tile's pixel size exists (no file is needed then); otherwise it asks the load manager for
// the level's file and has the cache render the picture once it is attached. Unbinding (Removed)
// withdraws a pending load and parks the image. When the tile's size changes (a window resize) the
// image is stretched to fit at once and rendered again at the new pixel size once that size has
// held for a frame, so a resize renders once. Renders are limited per frame across the scene's grids
// (ThumbnailCache::CanRenderNow): a tile whose turn has not come keeps its old image, stretched, or
// shows the loading mark, and renders in a later frame; it is never blank. Main thread only.
#include "common/Types.h"
#include "ui/lists/RecyclableListItem.h"

#include <cstdint>
#include <string>

namespace Engine {
class GameObject;
class RectTransform;
class Text;
} // namespace Engine

namespace Cobaltine::Tintwork {

class LevelData;
class ThumbnailCache;
class ThumbnailImage;

class LevelListItem : public RecyclableListItem<LevelData*> {
public:
    static constexpr const char* CannotOpenText = "Cannot be opened";
    // The marks over the picture's top corners (canvas units): the detail badge's height (a pill),
    // the round marks' size, how far a mark reaches past the picture's corner, and the least gap
    // between a mark and the tile's edge.
    static constexpr float DetailHeight = 56, MarkSize = 64, MarkOverlap = 12, MarkInset = 4;

    // --- configuration (set by Build and by the owning grid) ---
    Engine::RectTransform* thumbnailArea = nullptr; // the picture's parent rect
    Engine::GameObject* loadingIndicator = nullptr;
    Engine::GameObject* completedIndicator = nullptr;
    Engine::GameObject* playedIndicator = nullptr;
    Engine::GameObject* lockedIndicator = nullptr;
    Engine::GameObject* coinCostContainer = nullptr;
    Engine::Text* coinCostText = nullptr;
    Engine::GameObject* errorIndicator = nullptr;
    Engine::GameObject* detailMark = nullptr; // hidden when the catalogue names no detail
    Engine::Text* detailText = nullptr;
    ThumbnailCache* thumbnails = nullptr;

    // The tile template: builds one tile under parent and returns its object.
    static Engine::GameObject& Build(Engine::GameObject& parent);
    // The tile's text for a catalogue detail ("easy" -> "Easy"); empty for none or an unknown one.
    static std::string DetailLabel(const std::string& detail);

    void Setup(LevelData* const& levelData) override;
    void Removed() override;

    LevelData* BoundLevel() const { return bound; }
    bool IsLoading() const { return isLoading; }
    // The picture is ready to render but the frame's renders were spent: it renders in a later frame.
    bool IsWaitingForRender() const { return waitingForRender; }
    bool IsShowingLoadingMark() const;
    ThumbnailImage* Thumbnail() const { return thumbnail; }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // Where the picture goes in the thumbnail area: its size in canvas units (the picture fitted,
    // never above its own size) and in screen pixels.
    struct Fit {
        Vec2 units{0, 0};
        int width = 0, height = 0;
        bool operator==(const Fit&) const = default;
    };
    bool FitFor(LevelData& levelData, Fit& fit) const;
    void UpdateUI(LevelData& levelData);
    bool ShowCachedThumbnail(LevelData& levelData);
    void RequestLoad(LevelData& levelData);
    void SetImages(LevelData& levelData);
    void PlaceThumbnail(const Fit& fit);
    // Puts the detail badge and the started and completed marks over the top corners of a picture
    // of picture canvas units centred in the thumbnail area (negative: none placed yet).
    void PlaceMarks(float areaWidth, float areaHeight, Vec2 picture);
    void ReleaseThumbnail();
    void CancelLoad();
    void OnLoadManagerFinished(LevelData& levelData, bool success);

    std::string levelId;
    int32_t loadId = 0;
    bool isLoading = false;
    bool waitingForRender = false;
    LevelData* bound = nullptr;
    ThumbnailImage* thumbnail = nullptr; // from the cache, under thumbnailArea while bound
    Fit placed;                          // what the thumbnail is laid out for now
    Fit lastSeen; // the fit of the previous frame (a new pixel size renders once it holds)
};

} // namespace Cobaltine::Tintwork
