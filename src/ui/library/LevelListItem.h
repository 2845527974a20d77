#pragma once
// A tile of the library and My Works grids: the picture in its current state (a live thumbnail
// drawn with the picture mesh, loaded in the background), and marks for locked (lock and coin
// price), started and completed pictures, and the level of detail (easy, medium, detailed). A level whose
// file cannot be loaded shows "Cannot be opened" instead of an empty tile.
//
// Binding (Setup) asks the load manager for the level's file; the thumbnail comes from the grid's
// ThumbnailCache, so a bind to a level in the same state reuses the picture built before. Unbinding
// (Removed) withdraws a pending load and parks the picture. The thumbnail keeps fitting its area
// when the tile's size changes (a window resize). Main thread only.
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
class PictureCreator;
class ThumbnailCache;

class LevelListItem : public RecyclableListItem<LevelData*> {
public:
    static constexpr const char* CannotOpenText = "Cannot be opened";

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
    PictureCreator* Thumbnail() const { return thumbnail; }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void UpdateUI(LevelData& levelData);
    void SetImages(LevelData& levelData);
    void ReleaseThumbnail();
    void CancelLoad();
    void FitThumbnail();
    void OnLoadManagerFinished(LevelData& levelData, bool success);

    std::string levelId;
    int32_t loadId = 0;
    bool isLoading = false;
    LevelData* bound = nullptr;
    PictureCreator* thumbnail = nullptr; // from the cache, under thumbnailArea while bound
    float fittedWidth = -1, fittedHeight = -1;
};

} // namespace Cobaltine::Tintwork
