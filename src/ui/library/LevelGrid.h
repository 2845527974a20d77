#pragma once
// The recycling grid of level tiles shared by the library and My Works: a vertical scroll view over
// a grid layout, a RecyclableListHandler of LevelData pointers with LevelListItem views, and the
// grid's ThumbnailCache. Taps on tiles go to the game manager's LevelSelected.
//
// Cell size: square cells, (width - (insets + spacing * (n - 1))) / n for n columns. n follows the
// grid's width (about one column per Theme::TileTargetWidth, at least MinColumns), so a portrait
// phone shows three columns and a landscape window five or six; a resize lays the grid out again
// with the new n and the tiles refit their pictures.
//
// Ownership: the tree lives in the scene under the parent given to Build; this object belongs to
// its screen. The data list is the screen's (shared, not copied). Main thread only.
#include "ui/lists/RecyclableListHandler.h"

#include <memory>
#include <vector>

namespace Engine {
class GameObject;
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
} // namespace Engine

namespace Cobaltine::Tintwork {

class LevelData;
class LevelListItem;
class ThumbnailCache;

class LevelGrid {
public:
    static constexpr int MinColumns = 2;
    using Handler = RecyclableListHandler<LevelData*>;

    // Builds the scroll view stretched over parent with the given offsets.
    LevelGrid(Engine::GameObject& parent, Vec2 offsetMin, Vec2 offsetMax);
    ~LevelGrid();
    LevelGrid(const LevelGrid&) = delete;
    LevelGrid& operator=(const LevelGrid&) = delete;

    // Shows levels from the top (creating the handler on first use).
    void SetLevels(const std::vector<LevelData*>& levels);
    // Binds the shown tiles again in place.
    void Refresh();
    // Re-computes the columns and cell size when the width changed; call every frame.
    void FollowWidth();

    Handler* GetHandler() const { return handler.get(); }
    Engine::ScrollRect& Scroll() const { return *scroll; }
    Engine::GridLayoutGroup& Grid() const { return *grid; }
    ThumbnailCache& Thumbnails() const { return *thumbnails; }
    // The tile bound to the level, if it is shown.
    LevelListItem* TileOf(const LevelData& level) const;

    // The shared cell-size rule.
    static float CellSize(float width, float insets, float spacing, int columns);
    static int ColumnsFor(float width, float insets, float spacing);

private:
    void ApplyCellSize();

    Engine::ScrollRect* scroll = nullptr;
    Engine::RectTransform* content = nullptr;
    Engine::GridLayoutGroup* grid = nullptr;
    std::unique_ptr<ThumbnailCache> thumbnails;
    std::unique_ptr<Handler> handler;
    float appliedWidth = -1;
};

} // namespace Cobaltine::Tintwork
