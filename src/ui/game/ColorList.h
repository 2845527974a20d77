#pragma once
// The game screen's palette: one pooled ColorListItem per palette colour of the active level, in a
// horizontally scrolling row (any palette size a level can have fits: the row scrolls), with the
// selected colour marked, each colour's progress in its ring and finished colours showing their mark.
//
// Two settings shape the row. finished_colours: a finished colour stays in its place, moves to the
// end of the row (the unfinished ones first, each part in palette order) or leaves the row; the
// row follows a change of the setting at once. auto_advance: finishing a colour selects the next
// unfinished one in palette order after it (wrapping round), nothing when every colour is done.
// Opening a level always selects colour 0, finished or not.
//
// Items come from an ObjectPool made at Initialize; Setup and Clear hand every item back first, so
// a level with n colours uses n items and a later level reuses them. Items() is indexed by palette
// colour whatever the row's order. Main thread only.
#include "common/Callback.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "ui/lists/ObjectPool.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class GameObject;
class ScrollRect;
} // namespace Engine

namespace Cobaltine::Tintwork {

class ColorListItem;

class ColorList : public Engine::Component {
public:
    // --- configuration (set by the game screen's layout) ---
    ObjectPool::ObjectTemplate colorListItemTemplate;
    Engine::GameObject* colorListContainer = nullptr; // parent of the items; its layout places them
    Engine::GameObject* coloringpallete = nullptr;    // hidden by complet(), which nothing starts
    Engine::ScrollRect* scrollRect = nullptr;         // the row's scroll view; may be none

    void Initialize();
    void Setup(int selectedColorIndex);
    void Clear();
    // After a region of colorIndex was coloured: updates its ring and, when the active level reports
    // the colour complete, marks the item finished; a colour finished by this call then takes its
    // place in the row and, with auto_advance, the next unfinished colour is selected.
    void CheckCompleted(int colorIndex);
    // Selects a colour as a tap on its item does (nothing when it is selected already).
    void Select(int colorIndex);
    // The next unfinished colour after colorIndex in palette order, wrapping; -1 when none is left.
    int NextUnfinished(int colorIndex) const;
    // Scrolls the row (at once) so that the item of colorIndex is in full view, when it is shown.
    void ScrollIntoView(int colorIndex);
    // The palette colours of the items shown, in row order.
    std::vector<int> RowOrder() const;

    int SelectedColorIndex() const { return selectedColorIndex; }
    Callback<int>& OnColorSelected() { return onColorSelected; }
    const std::vector<ColorListItem*>& Items() const { return colorListItems; }

    Engine::Routine complet();

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void OnColorListItemClicked(int index);
    void ReturnAll();
    // Counts the coloured regions of every colour (Setup) or of one colour.
    void CountAll();
    void Count(int colorIndex);
    // Sibling order and visibility of the items by the finished_colours setting.
    void ArrangeRow();
    void RebuildLayout();

    std::unique_ptr<ObjectPool> colorListItemPool;
    std::vector<ColorListItem*> colorListItems; // index = palette colour index
    std::vector<int> regionTotals;              // per palette colour: its regions in the level
    int selectedColorIndex = 0;
    Callback<int> onColorSelected;
    uint64_t settingsToken = 0;
};

} // namespace Cobaltine::Tintwork
