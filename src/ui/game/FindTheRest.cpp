#include "ui/game/FindTheRest.h"

#include "engine/GameObject.h"
#include "game/GameManager.h"
#include "levels/LevelData.h"
#include "picture/PictureArea.h"
#include "ui/game/ColorList.h"

#include <algorithm>
#include <tuple>

namespace Cobaltine::Tintwork {

namespace {
// Reading order of a region's number point: higher rows first (picture y grows upward), then
// left to right, then list order.
auto TurnKey(const Region& r, int index) {
    return std::tuple(-r.numberY, r.numberX, index);
}
} // namespace

std::vector<int> FindTheRest::RemainingInTurn(LevelData& level, int colorIndex) {
    std::vector<int> out;
    const LevelFileData* file = level.LevelFileData();
    if (!file || colorIndex < 0)
        return out;
    const auto& colored = level.LevelSaveData()->coloredRegions;
    for (size_t i = 0; i < file->regions.size(); ++i) {
        const Region& r = file->regions[i];
        if (r.colorIndex == colorIndex && !colored.Contains(r.id))
            out.push_back(int(i));
    }
    std::sort(out.begin(), out.end(), [&](int a, int b) {
        return TurnKey(file->regions[size_t(a)], a) < TurnKey(file->regions[size_t(b)], b);
    });
    return out;
}

LevelData* FindTheRest::ActiveLevel() const {
    GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    LevelData* level = game ? game->ActiveLevelData() : nullptr;
    return level && level->LevelFileData() ? level : nullptr;
}

int FindTheRest::Next() {
    LevelData* level = ActiveLevel();
    const int color = colorList ? colorList->SelectedColorIndex() : -1;
    if (!level || !pictureArea)
        return -1;
    const std::vector<int> remaining = RemainingInTurn(*level, color);
    if (remaining.empty())
        return -1;
    const auto& regions = level->LevelFileData()->regions;
    int next = remaining.front();
    if (color == lastColor && lastRegion >= 0 && size_t(lastRegion) < regions.size()) {
        // The first after the last one visited: that one may have been coloured meanwhile, so the
        // turn goes on from its place, not from its position in the list.
        const auto last = TurnKey(regions[size_t(lastRegion)], lastRegion);
        for (int i : remaining)
            if (TurnKey(regions[size_t(i)], i) > last) {
                next = i;
                break;
            }
    }
    lastRegion = next;
    lastColor = color;
    pictureArea->ZoomInOnRegion(regions[size_t(next)]);
    return next;
}

void FindTheRest::OnUpdate() {
    Refresh();
}

void FindTheRest::Refresh() {
    LevelData* level = ActiveLevel();
    const int color = colorList ? colorList->SelectedColorIndex() : -1;
    const size_t coloured = level ? level->LevelSaveData()->coloredRegions.Size() : 0;
    if (level == seenLevel && color == seenColor && coloured == seenColoured &&
        seenFile == (level != nullptr))
        return;
    if (level != seenLevel)
        lastRegion = lastColor = -1;
    seenLevel = level;
    seenColor = color;
    seenColoured = coloured;
    seenFile = level != nullptr;
    // Is anything of the colour left: the first uncoloured region of it is enough.
    bool any = false;
    if (level && color >= 0) {
        const auto& colored = level->LevelSaveData()->coloredRegions;
        for (const Region& r : level->LevelFileData()->regions)
            if (r.colorIndex == color && !colored.Contains(r.id)) {
                any = true;
                break;
            }
    }
    if (button && button->ActiveSelf() != any)
        button->SetActive(any);
}

} // namespace Cobaltine::Tintwork
