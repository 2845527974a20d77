/*
 * Shows levels as square tiles in a vertically scrolling grid whose column count follows the
 * available width. The constructor builds the view, and the first SetLevels creates the handler
 * that fills it with tiles; until then Refresh and TileOf have nothing to work on. ApplyCellSize
 * records the width it used, and FollowWidth compares against that to notice a resize.
 */
#include "ui/library/LevelGrid.h"

#include "engine/GameObject.h"
#include "engine/ui/ClipMask.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIObject.h"
#include "game/GameManager.h"
#include "ui/library/LevelListItem.h"
#include "ui/library/ThumbnailCache.h"
#include "ui/theme/Theme.h"
#include "ui/theme/UiFactory.h"

#include <algorithm>
#include <cmath>

namespace Cobaltine::Tintwork {
using namespace UiFactory;

LevelGrid::LevelGrid(Engine::GameObject& parent, Vec2 offsetMin, Vec2 offsetMax) {
    Engine::GameObject& view = Layer(parent, "level_grid");
    Stretch(view, offsetMin, offsetMax);
    view.AddComponent<Engine::Graphic>().SetColor(RgbaColor::Clear()); // catches drags between tiles
    scroll = &view.AddComponent<Engine::ScrollRect>();
    Engine::GameObject& viewport = Layer(view, "viewport");
    viewport.AddComponent<Engine::ClipMask>();
    Engine::GameObject& contentObject = Engine::UIObject::Create("content", viewport);
    content = &Engine::UIObject::RectOf(contentObject);
    // Stretched across the viewport and fixed to its top edge, the content grows downwards as the
    // grid fits its height to the rows.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    grid = &contentObject.AddComponent<Engine::GridLayoutGroup>();
    grid->SetPadding({Theme::SpaceM, Theme::SpaceM, Theme::SpaceM, Theme::SpaceL});
    grid->SetSpacing({Theme::SpaceM, Theme::SpaceM});
    grid->SetFitHeight(true);
    scroll->SetViewport(&Engine::UIObject::RectOf(viewport));
    scroll->SetContent(content);
    scroll->SetScrollSensitivity(120);
    thumbnails = std::make_unique<ThumbnailCache>(Engine::UIObject::Create("thumbnail_cache", view));
}

// Defined here because unique_ptr needs ThumbnailCache to be a complete type when it deletes it.
LevelGrid::~LevelGrid() = default;

// Width 1000 with insets of 40 and four columns 20 apart leaves 1000 - (40 + 60) = 900, so 225
// each. Columns must not be 0.
float LevelGrid::CellSize(float width, float insets, float spacing, int columns) {
    return (width - (insets + spacing * float(columns - 1))) / float(columns);
}

// Rounds to the nearest count: n tiles have n - 1 gaps, so one spacing is added to the width to
// pair each tile with a gap. For a target of 200, width 1000, insets 40 and spacing 20 this is 980
// / 220 = 4.45, which gives 4.
int LevelGrid::ColumnsFor(float width, float insets, float spacing) {
    const int n = int(std::floor((width - insets + spacing) / (Theme::TileTargetWidth + spacing) + 0.5f));
    return std::max(MinColumns, n);
}

void LevelGrid::ApplyCellSize() {
    const float width = content->Rect().width;
    appliedWidth = width;
    const auto padding = grid->GetPadding();
    const float insets = padding.left + padding.right, spacing = grid->Spacing().x;
    const int columns = ColumnsFor(width, insets, spacing);
    // Before layout the width can be smaller than the insets; the limit keeps the cell positive.
    const float cell = std::max(1.0f, CellSize(width, insets, spacing, columns));
    grid->SetColumnCount(columns);
    grid->SetCellSize({cell, cell});
}

void LevelGrid::FollowWidth() {
    // The handler notices the new width on the scroll view's next notification and lays out again.
    if (content->Rect().width != appliedWidth)
        ApplyCellSize();
}

void LevelGrid::SetLevels(const std::vector<LevelData*>& levels) {
    // Comes first because a new handler is given the grid's cell size when constructed.
    ApplyCellSize();
    if (handler) {
        handler->UpdateDataObjects(levels);
        return;
    }
    ThumbnailCache* cache = thumbnails.get();
    handler = std::make_unique<Handler>(
        levels, [](Engine::GameObject& p) -> Engine::GameObject& { return LevelListItem::Build(p); },
        grid->CellSize(), *content, *scroll);
    // Both callbacks are set before Setup, so they are in place for whatever tiles it creates.
    handler->OnListItemCreated() = [cache](Handler::Item& item) {
        if (auto* tile = dynamic_cast<LevelListItem*>(&item))
            tile->thumbnails = cache;
    };
    handler->OnListItemClicked() = [](LevelData* const& level) {
        if (level && GameManager::Exists())
            GameManager::Instance()->LevelSelected(*level);
    };
    handler->Setup();
}

void LevelGrid::Refresh() {
    if (handler)
        handler->Refresh();
}

// Finds the tile by the level's address among the handler's current items only, so a listed level
// scrolled out of that range gives null.
LevelListItem* LevelGrid::TileOf(const LevelData& level) const {
    if (!handler)
        return nullptr;
    // The top index is held at 0 or above, and the bottom one is included.
    for (int i = std::max(0, handler->TopItemIndex()); i <= handler->BottomItemIndex(); ++i)
        if (auto* tile = dynamic_cast<LevelListItem*>(handler->ItemAt(i));
            tile && tile->BoundLevel() == &level)
            return tile;
    return nullptr;
}

} // namespace Cobaltine::Tintwork
