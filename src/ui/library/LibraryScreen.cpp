/*
 * Builds the library's tab row and level grid and keeps both in step with the game manager's
 * categories and the level events. Build makes the object tree; Initialize must follow it, since
 * it fills the pool, the tabs and the grid and subscribes to the events. Tab 0 is "All" and tab i
 * stands for category i - 1, a shift that every conversion between the two has to keep. A tap
 * moves the highlight first and then hands the grid the list for activeCategoryIndex.
 */
#include "ui/library/LibraryScreen.h"

#include "engine/GameObject.h"
#include "engine/gfx/UIImage.h"
#include "engine/ui/ClipMask.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIObject.h"
#include "game/GameEventManager.h"
#include "game/GameManager.h"
#include "ui/library/CategoryListItem.h"
#include "ui/library/LevelGrid.h"
#include "ui/theme/Theme.h"
#include "ui/theme/UiFactory.h"

#include <algorithm>

namespace Cobaltine::Tintwork {
using namespace UiFactory;

namespace {
// The order matters: Initialize stores one handler id per entry in this order, and OnDestroy pairs
// handlers[i] with LevelEvents[i].
constexpr const char* LevelEvents[] = {
    GameEventManager::LevelPlayedEvent, GameEventManager::LevelCompletedEvent,
    GameEventManager::LevelProgressDeletedEvent, GameEventManager::LevelUnlockedEvent,
    GameEventManager::CatalogueChangedEvent};
}

LibraryScreen& LibraryScreen::Build(Engine::GameObject& parent) {
    Engine::GameObject& root = Layer(parent, "library_screen");
    auto& screen = root.AddConfigured<LibraryScreen>([](LibraryScreen& s) {
        s.id = ScreenId;
        s.showTransition.animate = true;
        s.showTransition.animationType = TransitionInfo::Type::Swipe;
        s.showTransition.animationDuration = Theme::ScreenSwipe;
        // Copied last, so that hiding gets the same swipe and duration as showing.
        s.hideTransition = s.showTransition;
    });
    // Tabs: a horizontally scrolling row at the top.
    Engine::GameObject& tabs = Engine::UIObject::Create("category_tabs", root);
    Engine::RectTransform& tabsRect = Engine::UIObject::RectOf(tabs);
    tabsRect.SetAnchors({0, 1}, {1, 1});
    tabsRect.SetPivot({0.5f, 1});
    tabsRect.SetSizeDelta({0, Theme::TabBarHeight});
    tabs.AddComponent<Engine::UIImage>().SetColor(Theme::Colors::Page());
    auto& tabScroll = tabs.AddComponent<Engine::ScrollRect>();
    tabScroll.SetVertical(false);
    tabScroll.SetHorizontal(true);
    Engine::GameObject& tabViewport = Layer(tabs, "viewport");
    tabViewport.AddComponent<Engine::ClipMask>();
    Engine::GameObject& row = Engine::UIObject::Create("row", tabViewport);
    Engine::RectTransform& rowRect = Engine::UIObject::RectOf(row);
    // Anchored to the viewport's left edge with no width of its own; the layout group's fit-width
    // setting gives the row its width from the tabs.
    rowRect.SetAnchors({0, 0}, {0, 1});
    rowRect.SetPivot({0, 0.5f});
    rowRect.SetSizeDelta({0, 0});
    auto& layout = row.AddComponent<Engine::HorizontalLayoutGroup>();
    layout.SetFitWidth(true);
    layout.SetChildControlWidth(false);
    layout.SetChildControlHeight(false);
    layout.SetChildForceExpandWidth(false);
    layout.SetChildForceExpandHeight(false);
    layout.SetChildAlignment({0, 0.5f});
    layout.SetPadding({Theme::SpaceS, Theme::SpaceS, 0, 0});
    tabScroll.SetViewport(&Engine::UIObject::RectOf(tabViewport));
    tabScroll.SetContent(&rowRect);
    screen.categoryListContainer = &row;
    screen.tabScroll = &tabScroll;
    // The top offset leaves the tab bar's height free above the grid.
    screen.grid = std::make_unique<LevelGrid>(root, Vec2{0, 0}, Vec2{0, -Theme::TabBarHeight});
    return screen;
}

void LibraryScreen::Initialize() {
    Screen::Initialize();
    activeCategoryListItems.clear();
    categoryListItemPool = std::make_unique<ObjectPool>(
        [](Engine::GameObject& p) -> Engine::GameObject& { return CategoryListItem::Build(p); }, 1,
        *categoryListContainer, ObjectPool::PoolBehaviour::DeactivateObject);
    // Tabs come first, because this sets the activeCategoryIndex that SetupLibraryList reads.
    SetupCategoryList();
    SetupLibraryList();
    if (GameEventManager* bus = GameEventManager::Instance())
        for (const char* eventId : LevelEvents)
            handlers.push_back(
                bus->RegisterEventHandler(eventId, [this](const std::string& id, const EventData&) {
                    // A catalogue change can alter the tabs and the list itself; the other events
                    // only alter how tiles look, so binding them again in place is enough.
                    if (id == GameEventManager::CatalogueChangedEvent)
                        OnCatalogueChanged();
                    else
                        grid->Refresh();
                }));
}

void LibraryScreen::OnDestroy() {
    if (GameEventManager::Exists())
        for (size_t i = 0; i < handlers.size() && i < std::size(LevelEvents); ++i)
            GameEventManager::Instance()->UnRegisterEventHandler(LevelEvents[i], handlers[i]);
    handlers.clear();
}

void LibraryScreen::SetupCategoryList() {
    categoryListItemPool->ReturnAllObjectsToPool();
    activeCategoryListItems.clear();
    GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    const size_t categories = game ? game->Categories().size() : 0;
    // One tab more than there are categories: with 3 categories, i runs from 0 to 3 and tab 3
    // takes Categories()[2]. Without a game manager only "All" is made, so game is not
    // dereferenced.
    for (size_t i = 0; i <= categories; ++i) {
        CategoryListItem* tab = categoryListItemPool->GetObject<CategoryListItem>(*categoryListContainer);
        if (!tab)
            break;
        // Pooled tabs may come back in another order; moving each to the end in turn makes the
        // row's order match the indices.
        tab->Object().SetAsLastSibling();
        activeCategoryListItems.push_back(tab);
        const std::string title = i == 0 ? AllTabText : game->Categories()[i - 1].displayName;
        tab->Setup(title);
        // Scripts and tests find a tab by its title, blanks written as '_' ("tab_My_Pictures").
        std::string name = "tab_" + title;
        std::replace(name.begin(), name.end(), ' ', '_');
        tab->Object().SetName(name);
        // A reused tab may still look selected from its former use.
        tab->SetSelected(false);
        tab->SetIndex(int(i));
        tab->SetOnListItemClicked([this](int index, const int&) { OnCategoryListItemSelected(index); });
    }
    shownCategories.clear();
    for (size_t i = 0; i < categories; ++i)
        shownCategories.push_back(game->Categories()[i].displayName);
    if (auto* layout = categoryListContainer->GetComponent<Engine::LayoutGroup>())
        layout->Rebuild();
    // The old index counted tabs of the former row, so it is dropped before the first tab is
    // selected.
    activeCategoryIndex = -1;
    SetCategoryListItemSelected(0);
}

// Moves only the highlight and the index; the caller refills the grid with SetupLibraryList.
void LibraryScreen::SetCategoryListItemSelected(int index) {
    const int count = int(activeCategoryListItems.size());
    if (activeCategoryIndex >= 0 && activeCategoryIndex < count)
        activeCategoryListItems[size_t(activeCategoryIndex)]->SetSelected(false);
    if (index >= 0 && index < count) {
        activeCategoryListItems[size_t(index)]->SetSelected(true);
        activeCategoryIndex = index;
    }
}

void LibraryScreen::OnCategoryListItemSelected(int index) {
    // Tapping the current tab keeps the grid's scroll position, which SetLevels would put back to
    // the top.
    if (index == activeCategoryIndex)
        return;
    SetCategoryListItemSelected(index);
    SetupLibraryList();
}

void LibraryScreen::SetupLibraryList() {
    GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    // An index equal to the category count is valid because of "All": with 3 categories, index 3
    // reads CategoryLevels(2).
    if (!game || activeCategoryIndex < 0 || size_t(activeCategoryIndex) > game->Categories().size())
        return;
    if (activeCategoryIndex == 0) {
        grid->SetLevels(game->AllLevels());
        return;
    }
    grid->SetLevels(game->CategoryLevels(size_t(activeCategoryIndex - 1)));
}

bool LibraryScreen::RevealCategory(const std::string& categoryName) {
    GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    const int index = game ? game->CategoryIndex(categoryName) : -1;
    if (index < 0)
        return false;
    SelectCategory(index + 1);
    const size_t tabs = activeCategoryListItems.size();
    if (tabScroll && tabs > 1) {
        tabScroll->StopMovement();
        // Spreads the tabs evenly over the scroll range: with 5 tabs, category 0 is tab 1 and
        // gives 0.25, and the last category gives 1. The check for more than one tab avoids
        // dividing by zero.
        tabScroll->SetHorizontalNormalizedPosition(float(index + 1) / float(tabs - 1));
    }
    return true;
}

void LibraryScreen::OnCatalogueChanged() {
    // Tabs for the categories there are now; the tab shown stays when it is still there.
    GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    // The shown tab is remembered by name, since its index may shift. With A, B, C and B shown
    // (tab 2), removing A makes B category 0, hence tab 1. The name must be copied before
    // SetupCategoryList, which overwrites shownCategories and selects "All"; that selection stands
    // if the category is gone.
    std::string shown;
    if (game && activeCategoryIndex > 0 && size_t(activeCategoryIndex) <= shownCategories.size())
        shown = shownCategories[size_t(activeCategoryIndex - 1)];
    SetupCategoryList();
    if (game && !shown.empty())
        if (const int index = game->CategoryIndex(shown); index >= 0)
            SetCategoryListItemSelected(index + 1);
    // Needed even when the same tab stays selected, as its list of levels may have changed.
    SetupLibraryList();
}

void LibraryScreen::OnShowing() {
    grid->Refresh();
}

void LibraryScreen::OnUpdate() {
    Screen::OnUpdate();
    grid->FollowWidth();
}

} // namespace Cobaltine::Tintwork
