#pragma once
// The library sub-screen (id "library"): category tabs ("All" first, then the catalogue's
// categories by name) over the recycling grid of level tiles. Selecting another tab shows its levels
// from the top; the tiles are re-bound in place on every level event (played, completed, progress
// deleted, unlocked), also while the screen is hidden, so the grid is current when it shows. When a
// level is added to the library or taken out ("CatalogueChanged") the tabs are built again.
#include "game/EventManager.h"
#include "ui/lists/ObjectPool.h"
#include "ui/screens/Screen.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class ScrollRect;
} // namespace Engine

namespace Cobaltine::Tintwork {

class CategoryListItem;
class LevelGrid;

class LibraryScreen : public Screen {
public:
    static constexpr const char* ScreenId = "library";
    static constexpr const char* AllTabText = "All";

    static LibraryScreen& Build(Engine::GameObject& parent);

    void Initialize() override;
    void OnShowing() override;

    int ActiveCategoryIndex() const { return activeCategoryIndex; }
    const std::vector<CategoryListItem*>& CategoryTabs() const { return activeCategoryListItems; }
    void SelectCategory(int index) { OnCategoryListItemSelected(index); }
    // Selects the tab of the catalogue's category of that name and scrolls the tab row to it;
    // false when there is no such category.
    bool RevealCategory(const std::string& categoryName);
    LevelGrid& Grid() const { return *grid; }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void SetupCategoryList();
    void SetupLibraryList();
    void SetCategoryListItemSelected(int index);
    void OnCategoryListItemSelected(int index);
    // A level came or went: the tabs are built again and the grid shows the list as it is now.
    void OnCatalogueChanged();

    Engine::GameObject* categoryListContainer = nullptr;
    Engine::ScrollRect* tabScroll = nullptr;
    std::unique_ptr<ObjectPool> categoryListItemPool;
    std::vector<CategoryListItem*> activeCategoryListItems;
    int activeCategoryIndex = 0;
    std::vector<std::string> shownCategories; // the titles of the tabs after "All"
    std::unique_ptr<LevelGrid> grid;
    std::vector<EventHandlerId> handlers;
};

} // namespace Cobaltine::Tintwork
