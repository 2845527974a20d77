#include "ui/game/ColorList.h"

#include "engine/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "game/GameManager.h"
#include "ui/game/ColorListItem.h"

namespace Cobaltine::Tintwork {

void ColorList::Initialize() {
    if (colorListItemPool || !colorListContainer || !colorListItemTemplate)
        return;
    colorListItemPool = std::make_unique<ObjectPool>(colorListItemTemplate, 1, *colorListContainer,
                                                     ObjectPool::PoolBehaviour::DeactivateObject);
    colorListItems.clear();
}

void ColorList::ReturnAll() {
    if (colorListItemPool)
        colorListItemPool->ReturnAllObjectsToPool();
    colorListItems.clear();
}

void ColorList::Setup(int selected) {
    ReturnAll();
    GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    LevelData* level = game ? game->ActiveLevelData() : nullptr;
    if (colorListItemPool && level && level->LevelFileData()) {
        const auto& palette = level->LevelFileData()->colors;
        for (size_t i = 0; i < palette.size(); ++i) {
            ColorListItem* item = colorListItemPool->GetObject<ColorListItem>(*colorListContainer);
            if (!item)
                break;
            item->Object().SetAsLastSibling();
            colorListItems.push_back(item);
            item->Setup(palette[i], int(i) + 1);
            item->SetSelected(int(i) == selected);
            CheckCompleted(int(i));
            item->SetIndex(int(i));
            item->SetOnListItemClicked([this](int index, const int&) { OnColorListItemClicked(index); });
        }
    }
    selectedColorIndex = selected;
    if (auto* layout = colorListContainer ? colorListContainer->GetComponent<Engine::LayoutGroup>() : nullptr)
        layout->Rebuild();
    if (scrollRect)
        scrollRect->SetHorizontalNormalizedPosition(0);
}

void ColorList::Clear() {
    ReturnAll();
}

void ColorList::CheckCompleted(int colorIndex) {
    GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    LevelData* level = game ? game->ActiveLevelData() : nullptr;
    if (!level || colorIndex < 0 || size_t(colorIndex) >= colorListItems.size())
        return;
    if (level->IsColorComplete(colorIndex))
        colorListItems[size_t(colorIndex)]->SetCompleted();
}

void ColorList::OnColorListItemClicked(int index) {
    Select(index);
}

void ColorList::Select(int index) {
    if (index == selectedColorIndex)
        return;
    if (selectedColorIndex >= 0 && size_t(selectedColorIndex) < colorListItems.size())
        colorListItems[size_t(selectedColorIndex)]->SetSelected(false);
    if (index >= 0 && size_t(index) < colorListItems.size())
        colorListItems[size_t(index)]->SetSelected(true);
    selectedColorIndex = index;
    onColorSelected.Invoke(index);
}

Engine::Routine ColorList::complet() {
    co_await Engine::WaitForSeconds(0.6);
    if (coloringpallete)
        coloringpallete->SetActive(false);
}

} // namespace Cobaltine::Tintwork
