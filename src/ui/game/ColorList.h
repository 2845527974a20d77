#pragma once
// The game screen's palette: one pooled ColorListItem per palette colour of the active level, in a
// horizontally scrolling row (any palette size a level can have fits: the row scrolls), with the
// selected colour marked and finished colours showing their mark.
//
// Items come from an ObjectPool made at Initialize; Setup and Clear hand every item back first, so
// a level with n colours uses n items and a later level reuses them. Main thread only.
#include "common/Callback.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "ui/lists/ObjectPool.h"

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
    // Marks item colorIndex finished when the active level reports the colour complete.
    void CheckCompleted(int colorIndex);
    // Selects a colour as a tap on its item does (nothing when it is selected already).
    void Select(int colorIndex);

    int SelectedColorIndex() const { return selectedColorIndex; }
    Callback<int>& OnColorSelected() { return onColorSelected; }
    const std::vector<ColorListItem*>& Items() const { return colorListItems; }

    Engine::Routine complet();

private:
    void OnColorListItemClicked(int index);
    void ReturnAll();

    std::unique_ptr<ObjectPool> colorListItemPool;
    std::vector<ColorListItem*> colorListItems; // index = palette colour index
    int selectedColorIndex = 0;
    Callback<int> onColorSelected;
};

} // namespace Cobaltine::Tintwork
