#include "ui/library/LevelListItem.h"

#include "engine/GameObject.h"
#include "engine/gfx/Text.h"
#include "engine/gfx/UIImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "game/GameManager.h"
#include "levels/LoadManager.h"
#include "picture/PictureCreator.h"
#include "ui/library/ThumbnailCache.h"
#include "ui/theme/Theme.h"
#include "ui/theme/UiFactory.h"

#include <algorithm>

namespace Cobaltine::Tintwork {
using namespace UiFactory;

Engine::GameObject& LevelListItem::Build(Engine::GameObject& parent) {
    Engine::GameObject& root = Engine::UIObject::Create("level_tile", parent);
    Engine::UIObject::RectOf(root).SetSizeDelta({300, 300});
    auto& card = root.AddComponent<Engine::UIImage>();
    card.SetColor(Theme::Colors::Surface());
    card.SetCornerRadius(Theme::RadiusM);
    root.AddComponent<Engine::Button>();
    auto& item = root.AddComponent<LevelListItem>();

    Engine::GameObject& area = Layer(root, "thumbnail_area");
    item.thumbnailArea = &Stretch(area, {Theme::SpaceS, Theme::SpaceS}, {-Theme::SpaceS, -Theme::SpaceS});
    item.loadingIndicator =
        &Label(root, "loading", "…", Theme::TextHeading, Theme::Colors::InkSoft()).Object();
    item.errorIndicator =
        &Label(root, "cannot_open", CannotOpenText, Theme::TextSmall, Theme::Colors::Danger()).Object();

    Engine::UIImage& shade = Panel(root, "locked", Theme::Colors::Shade(), Theme::RadiusM);
    item.lockedIndicator = &shade.Object();
    Icon(shade.Object(), "lock", "lock", RgbaColor::White(), {0.5f, 0.5f}, 96, {0, 24});

    Engine::GameObject& cost = Engine::UIObject::Create("coin_cost", root);
    Place(cost, {0.5f, 0}, {190, 64}, {0, Theme::SpaceM});
    Panel(cost, "background", Theme::Colors::Surface(), 32);
    Icon(cost, "coin", "coin", Theme::Colors::Coin(), {0, 0.5f}, 48, {10, 0});
    item.coinCostText = &Label(cost, "price", "0", Theme::TextLabel, Theme::Colors::Ink());
    Stretch(item.coinCostText->Object(), {58, 0}, {-10, 0});
    item.coinCostContainer = &cost;

    // The level of detail, top left: how long the picture takes to colour.
    Engine::GameObject& detail = Engine::UIObject::Create("detail_mark", root);
    Place(detail, {0, 1}, {150, 48}, {10, -10});
    Panel(detail, "background", Theme::Colors::Surface(), 24);
    item.detailText = &Label(detail, "text", "", Theme::TextSmall, Theme::Colors::InkSoft());
    item.detailMark = &detail;

    Engine::UIImage& played = Panel(root, "played", Theme::Colors::Accent(), 0);
    played.SetShape(Engine::UIImage::Shape::Circle);
    Place(played.Object(), {1, 1}, {64, 64}, {-10, -10});
    Icon(played.Object(), "icon", "my_works", RgbaColor::White(), {0.5f, 0.5f}, 40);
    item.playedIndicator = &played.Object();

    Engine::UIImage& done = Panel(root, "completed", Theme::Colors::Positive(), 0);
    done.SetShape(Engine::UIImage::Shape::Circle);
    Place(done.Object(), {1, 1}, {64, 64}, {-10, -10});
    Icon(done.Object(), "icon", "check", RgbaColor::White(), {0.5f, 0.5f}, 40);
    item.completedIndicator = &done.Object();
    return root;
}

void LevelListItem::Setup(LevelData* const& levelData) {
    if (!levelData)
        return;
    CancelLoad();
    if (bound != levelData)
        ReleaseThumbnail();
    bound = levelData;
    UpdateUI(*levelData);
    errorIndicator->SetActive(false);
    levelId = levelData->Id();
    Object().SetName("tile_" + levelId); // scripts and tests find a tile by its level
    LoadManager* loads = LoadManager::Exists() ? LoadManager::Instance() : nullptr;
    LevelData* level = levelData;
    loadId = loads ? loads->LoadLevel(
                         *levelData,
                         [this, level](LevelData&, bool success) { OnLoadManagerFinished(*level, success); })
                   : -1;
    if (loadId != 0) {
        ReleaseThumbnail();
        isLoading = loadId > 0;
        loadingIndicator->SetActive(isLoading);
        errorIndicator->SetActive(!isLoading);
    } else {
        SetImages(*levelData);
        loadingIndicator->SetActive(false);
    }
}

void LevelListItem::UpdateUI(LevelData& levelData) {
    GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    const bool locked = GameManager::IsLocked(levelData);
    const bool played = game && game->IsLevelPlaying(levelData.Id());
    const bool completed = levelData.LevelSaveData()->isCompleted;
    completedIndicator->SetActive(completed);
    playedIndicator->SetActive(played && !completed);
    lockedIndicator->SetActive(locked);
    coinCostContainer->SetActive(locked);
    coinCostText->SetText(std::to_string(levelData.CoinsToUnlock()));
    const std::string detail = DetailLabel(levelData.Detail());
    detailMark->SetActive(!detail.empty());
    detailText->SetText(detail);
}

std::string LevelListItem::DetailLabel(const std::string& detail) {
    if (detail == "easy")
        return "Easy";
    if (detail == "medium")
        return "Medium";
    if (detail == "detailed")
        return "Detailed";
    return "";
}

void LevelListItem::SetImages(LevelData& levelData) {
    if (!thumbnails)
        return;
    thumbnail = thumbnails->Acquire(levelData, thumbnailArea->Object());
    fittedWidth = fittedHeight = -1;
    FitThumbnail();
    // The marks lie above the picture.
    thumbnailArea->Object().SetSiblingIndex(0);
}

void LevelListItem::FitThumbnail() {
    if (!thumbnail || !bound || !bound->LevelFileData())
        return;
    const float pw = thumbnailArea->Width(), ph = thumbnailArea->Height();
    if (pw == fittedWidth && ph == fittedHeight)
        return;
    fittedWidth = pw;
    fittedHeight = ph;
    const float w = float(bound->LevelFileData()->imageWidth), h = float(bound->LevelFileData()->imageHeight);
    const float scale = std::min({pw / w, ph / h, 1.0f});
    Engine::RectTransform* rect = thumbnail->RectT();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({w, h});
    rect->SetLocalScale({scale, scale, 1});
}

void LevelListItem::OnUpdate() {
    if (!bound || !thumbnail)
        return;
    if (!thumbnails->IsCurrent(*bound)) {
        // The load manager unloaded the level under this tile: load it again.
        Setup(bound);
        return;
    }
    FitThumbnail();
}

void LevelListItem::OnLoadManagerFinished(LevelData& levelData, bool success) {
    isLoading = false;
    loadingIndicator->SetActive(false);
    if (&levelData != bound)
        return;
    if (success)
        SetImages(levelData);
    else
        errorIndicator->SetActive(true);
}

void LevelListItem::ReleaseThumbnail() {
    if (thumbnail && bound && thumbnails)
        thumbnails->Release(*bound);
    thumbnail = nullptr;
}

void LevelListItem::CancelLoad() {
    if (isLoading && LoadManager::Exists())
        LoadManager::Instance()->Cancel(levelId, loadId);
    isLoading = false;
}

void LevelListItem::Removed() {
    CancelLoad();
    ReleaseThumbnail();
}

void LevelListItem::OnDestroy() {
    // Only the load: the cache may already be gone at scene end, and its pictures with it.
    CancelLoad();
    thumbnail = nullptr;
}

} // namespace Cobaltine::Tintwork
