/*
 * Fills the palette row from the active level and keeps it in step with progress, selection and
 * settings. Initialize has to run before Setup, because without a pool Setup leaves the row empty.
 * From then on CheckCompleted takes in newly coloured regions, and taps arrive at Select.
 * colorListItems and regionTotals share the palette colour index, while sibling order and the
 * active flag alone decide where and whether an item shows. Changes to that order are followed by
 * a layout rebuild before any scrolling, since ScrollIntoView reads the placed positions.
 */
#include "ui/game/ColorList.h"

#include "engine/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIObject.h"
#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "ui/game/ColorListItem.h"

#include <algorithm>

namespace Cobaltine::Tintwork {
namespace {
// Gives a level only when its file data is present, so callers can read the palette without
// another null test.
LevelData* ActiveLevel() {
    GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    LevelData* level = game ? game->ActiveLevelData() : nullptr;
    return level && level->LevelFileData() ? level : nullptr;
}
} // namespace

void ColorList::Initialize() {
    // A repeated call keeps the existing pool, and with it the items already handed out.
    if (colorListItemPool || !colorListContainer || !colorListItemTemplate)
        return;
    colorListItemPool = std::make_unique<ObjectPool>(colorListItemTemplate, 1, *colorListContainer,
                                                     ObjectPool::PoolBehaviour::DeactivateObject);
    colorListItems.clear();
}

void ColorList::OnFirstFrame() {
    // The settings may be created after the palette; a change of the finished-colours setting
    // rearranges the row at once.
    if (GameSettings::Exists())
        settingsToken = GameSettings::Instance()->OnChanged().Add([this](Setting setting, int) {
            // The pool is not touched here: the items in use are only reordered, shown or hidden,
            // so their progress and selection survive the change.
            if (setting == Setting::FinishedColours && !colorListItems.empty()) {
                ArrangeRow();
                RebuildLayout();
                ScrollIntoView(selectedColorIndex);
            }
        });
}

void ColorList::OnDestroy() {
    // The callback captures this, so it must be removed before the list goes away. Token 0 stands
    // for no subscription, and the settings may already be gone at this point.
    if (settingsToken && GameSettings::Exists())
        GameSettings::Instance()->OnChanged().Remove(settingsToken);
    settingsToken = 0;
}

void ColorList::ReturnAll() {
    if (colorListItemPool)
        colorListItemPool->ReturnAllObjectsToPool();
    // The pool may hand the same objects out again, so the old pointers are dropped with them.
    // Both vectors are emptied together because Count checks an index against the items and then
    // uses it on the totals.
    colorListItems.clear();
    regionTotals.clear();
}

// Rebuilds the row from nothing. The selection is stored without invoking onColorSelected, so a
// caller that needs to react to the initial colour has to do so itself.
void ColorList::Setup(int selected) {
    ReturnAll();
    LevelData* level = ActiveLevel();
    if (colorListItemPool && level) {
        const auto& palette = level->LevelFileData()->colors;
        for (size_t i = 0; i < palette.size(); ++i) {
            ColorListItem* item = colorListItemPool->GetObject<ColorListItem>(*colorListContainer);
            if (!item)
                break;
            // A reused object may sit anywhere among the container's children; moving each to the
            // end in turn gives palette order.
            item->Object().SetAsLastSibling();
            colorListItems.push_back(item);
            // The number shown is one higher than the index: palette entry 0 is labelled 1. Item
            // Setup also clears the selection and finished marks, so it comes before SetSelected.
            item->Setup(palette[i], int(i) + 1);
            item->SetSelected(int(i) == selected);
            item->SetIndex(int(i));
            item->SetOnListItemClicked([this](int index, const int&) { OnColorListItemClicked(index); });
        }
        // Needs the complete item list, as it sizes regionTotals from it. The finished marks then
        // have to be set before ArrangeRow, which sorts and hides by IsCompleted.
        CountAll();
        for (size_t i = 0; i < colorListItems.size(); ++i)
            if (level->IsColorComplete(int(i)))
                colorListItems[i]->SetCompleted(); // finished colours show their mark at once
        ArrangeRow();
    }
    selectedColorIndex = selected;
    RebuildLayout();
    if (scrollRect)
        scrollRect->SetHorizontalNormalizedPosition(0);
}

// selectedColorIndex keeps its value here; the next Setup overwrites it.
void ColorList::Clear() {
    ReturnAll();
}

void ColorList::CountAll() {
    LevelData* level = ActiveLevel();
    // Totals are stored once per Setup, so Count later asks the level only for the coloured
    // number.
    regionTotals.assign(colorListItems.size(), 0);
    for (size_t i = 0; i < colorListItems.size(); ++i) {
        regionTotals[i] = level ? int(level->RegionCount(int(i))) : 0;
        colorListItems[i]->SetProgress(level ? int(level->ColoredRegionCount(int(i))) : 0, regionTotals[i]);
    }
}

void ColorList::Count(int colorIndex) {
    LevelData* level = ActiveLevel();
    if (!level || colorIndex < 0 || size_t(colorIndex) >= colorListItems.size())
        return;
    // The level keeps the counts beside the progress: a tap reads them, it walks no region.
    colorListItems[size_t(colorIndex)]->SetProgress(int(level->ColoredRegionCount(colorIndex)),
                                                    regionTotals[size_t(colorIndex)]);
}

void ColorList::CheckCompleted(int colorIndex) {
    LevelData* level = ActiveLevel();
    if (!level || colorIndex < 0 || size_t(colorIndex) >= colorListItems.size())
        return;
    // The ring is updated even when the colour is not complete yet; the steps after the next test
    // run just once per finished item.
    Count(colorIndex);
    ColorListItem* item = colorListItems[size_t(colorIndex)];
    if (item->IsCompleted() || !level->IsColorComplete(colorIndex))
        return;
    item->SetCompleted();
    ArrangeRow();
    RebuildLayout();
    // Only finishing the selected colour moves the selection on; completing another one leaves the
    // player's choice alone. The item is already marked by now, so the search cannot return the
    // same colour.
    if (GameSettings::IsOn(Setting::AutoAdvance) && colorIndex == selectedColorIndex)
        if (const int next = NextUnfinished(colorIndex); next >= 0)
            Select(next);
    // Runs after a possible Select, so it follows the new selection, and after the rebuild, so it
    // sees the new positions.
    ScrollIntoView(selectedColorIndex);
}

int ColorList::NextUnfinished(int colorIndex) const {
    LevelData* level = ActiveLevel();
    const int n = int(colorListItems.size());
    if (!level || n == 0)
        return -1;
    for (int k = 1; k <= n; ++k) {
        // The double modulo keeps the index in 0 to n - 1 even for a negative start. With n = 5
        // and colorIndex 3 the order tried is 4, 0, 1, 2, 3, so the starting colour itself comes
        // last; from -1 it begins at 0.
        const int i = ((colorIndex + k) % n + n) % n;
        if (!colorListItems[size_t(i)]->IsCompleted() && !level->IsColorComplete(i))
            return i;
    }
    return -1;
}

void ColorList::ArrangeRow() {
    const auto mode = FinishedColours(GameSettings::Value(Setting::FinishedColours));
    // Sibling order: the palette order, or with finished colours at the end the unfinished ones
    // first; each item goes last in turn, so the pool's waiting objects keep their places.
    auto place = [&](bool finished) {
        for (ColorListItem* item : colorListItems)
            if (item->IsCompleted() == finished) {
                item->Object().SetAsLastSibling();
                item->Object().SetActive(!(finished && mode == FinishedColours::Hide));
            }
    };
    if (mode == FinishedColours::MoveToEnd) {
        // With five colours of which 1 and 3 are finished, the first pass yields 0, 2, 4 and the
        // second appends 1, 3.
        place(false);
        place(true);
    } else {
        for (ColorListItem* item : colorListItems) {
            item->Object().SetAsLastSibling();
            // Sets the flag both ways, so an item hidden under an earlier setting comes back when
            // the mode changes.
            item->Object().SetActive(!(item->IsCompleted() && mode == FinishedColours::Hide));
        }
    }
}

void ColorList::RebuildLayout() {
    if (auto* layout = colorListContainer ? colorListContainer->GetComponent<Engine::LayoutGroup>() : nullptr)
        layout->Rebuild();
}

std::vector<int> ColorList::RowOrder() const {
    std::vector<int> order;
    if (!colorListContainer)
        return order;
    // Walks the children because sibling order is the row order. Children waiting in the pool
    // match no item by address and drop out.
    for (auto& child : colorListContainer->Children())
        for (size_t i = 0; i < colorListItems.size(); ++i)
            if (&colorListItems[i]->Object() == child.get() && child->ActiveSelf())
                order.push_back(int(i));
    return order;
}

void ColorList::ScrollIntoView(int colorIndex) {
    if (!scrollRect || colorIndex < 0 || size_t(colorIndex) >= colorListItems.size())
        return;
    Engine::GameObject& object = colorListItems[size_t(colorIndex)]->Object();
    Engine::RectTransform* content = scrollRect->Content();
    Engine::RectTransform* viewport = scrollRect->Viewport();
    if (!object.ActiveSelf() || !content || !viewport)
        return;
    // Content units from the content's left edge (the row's pivot is its left edge).
    const Engine::RectTransform& rect = Engine::UIObject::RectOf(object);
    // Example: with a view of 600, a content width of 1500 and shown at 0, an item from 600 to 750
    // ends past the right edge, so target becomes 750 - 600 = 150 and the content moves to x =
    // -150.
    const float left = rect.LocalPosition().x + rect.Rect().x - content->Rect().x;
    const float right = left + rect.Rect().width;
    const float view = viewport->Rect().width, width = content->Rect().width;
    const float shown = -content->AnchoredPosition().x; // the content x at the viewport's left edge
    float target = shown;
    if (left < shown)
        target = left;
    else if (right > shown + view)
        target = right - view;
    // Keeps the target between 0 and the furthest scroll, 900 in that example; a row narrower than
    // the view gets 0.
    target = std::clamp(target, 0.0f, std::max(0.0f, width - view));
    if (target == shown)
        return;
    // Any movement still under way is ended first, so it does not carry the row on from the new
    // position.
    scrollRect->StopMovement();
    content->SetAnchoredPosition({-target, content->AnchoredPosition().y});
}

void ColorList::Select(int index) {
    if (index == selectedColorIndex)
        return;
    if (selectedColorIndex >= 0 && size_t(selectedColorIndex) < colorListItems.size())
        colorListItems[size_t(selectedColorIndex)]->SetSelected(false);
    if (index >= 0 && size_t(index) < colorListItems.size())
        colorListItems[size_t(index)]->SetSelected(true);
    // Stored before the callback runs, so a listener that asks for SelectedColorIndex gets the new
    // colour. An index outside the row marks no item but is still stored and reported.
    selectedColorIndex = index;
    onColorSelected.Invoke(index);
}

void ColorList::OnColorListItemClicked(int index) {
    Select(index);
}

Engine::Routine ColorList::complet() {
    co_await Engine::WaitForSeconds(0.6);
    if (coloringpallete)
        coloringpallete->SetActive(false);
}

} // namespace Cobaltine::Tintwork
