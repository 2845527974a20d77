#include "ui/library/LevelListItem.h"

#include "engine/GameObject.h"
#include "engine/gfx/Text.h"
#include "engine/gfx/UIImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "game/GameManager.h"
#include "levels/LevelFileData.h"
#include "levels/LoadManager.h"
#include "ui/library/ThumbnailCache.h"
#include "ui/library/ThumbnailImage.h"
#include "ui/theme/Theme.h"
#include "ui/theme/UiFactory.h"

#include <algorithm>
#include <cmath>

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
    Place(detail, {0, 1}, {150, DetailHeight}, {0, 0});
    Panel(detail, "background", Theme::Colors::Surface(), DetailHeight / 2);
    item.detailText = &Label(detail, "text", "", Theme::TextSmall, Theme::Colors::InkSoft());
    item.detailMark = &detail;

    Engine::UIImage& played = Panel(root, "played", Theme::Colors::Accent(), 0);
    played.SetShape(Engine::UIImage::Shape::Circle);
    Place(played.Object(), {1, 1}, {MarkSize, MarkSize});
    Icon(played.Object(), "icon", "my_works", RgbaColor::White(), {0.5f, 0.5f}, 40);
    item.playedIndicator = &played.Object();

    Engine::UIImage& done = Panel(root, "completed", Theme::Colors::Positive(), 0);
    done.SetShape(Engine::UIImage::Shape::Circle);
    Place(done.Object(), {1, 1}, {MarkSize, MarkSize});
    Icon(done.Object(), "icon", "check", RgbaColor::White(), {0.5f, 0.5f}, 40);
    item.completedIndicator = &done.Object();
    // Until a picture is placed, the marks sit at the corners of the whole thumbnail area.
    item.PlaceMarks(item.thumbnailArea->Width(), item.thumbnailArea->Height(), {-1, -1});
    return root;
}

void LevelListItem::PlaceMarks(float areaWidth, float areaHeight, Vec2 picture) {
    // How far the picture's corner lies in from the tile's corner (the area's inset, and the
    // margin of a picture fitted narrower or lower than the area); none placed: the area's corner.
    const float insetX = Theme::SpaceS + (picture.x >= 0 ? std::max(0.0f, (areaWidth - picture.x) / 2) : 0);
    const float insetY = Theme::SpaceS + (picture.y >= 0 ? std::max(0.0f, (areaHeight - picture.y) / 2) : 0);
    // Each mark reaches MarkOverlap past the corner, so the corner, where a picture's outline turns,
    // lies deep inside the mark's rounded shape rather than beside its curve.
    const float x = std::max(MarkInset, insetX - MarkOverlap), y = std::max(MarkInset, insetY - MarkOverlap);
    Engine::UIObject::RectOf(*detailMark).SetAnchoredPosition({x, -y});
    Engine::UIObject::RectOf(*playedIndicator).SetAnchoredPosition({-x, -y});
    Engine::UIObject::RectOf(*completedIndicator).SetAnchoredPosition({-x, -y});
}

void LevelListItem::Setup(LevelData* const& levelData) {
    if (!levelData)
        return;
    // Bound again to the level it is loading (the grid refreshes its tiles when it shows, and the
    // home screen shows it more than once while it opens): the load under way goes on, and its end
    // shows the level as it is then. Cancelling it would start another parse of the same file.
    const bool keepLoad = isLoading && bound == levelData;
    if (!keepLoad)
        CancelLoad();
    waitingForRender = false;
    if (bound != levelData)
        ReleaseThumbnail();
    bound = levelData;
    UpdateUI(*levelData);
    errorIndicator->SetActive(false);
    if (keepLoad)
        return;
    loadingIndicator->SetActive(false);
    levelId = levelData->Id();
    Object().SetName("tile_" + levelId); // scripts and tests find a tile by its level
    if (!ShowCachedThumbnail(*levelData))
        RequestLoad(*levelData);
}

bool LevelListItem::ShowCachedThumbnail(LevelData& levelData) {
    Fit fit;
    if (!thumbnails || !FitFor(levelData, fit) || !thumbnails->IsCurrent(levelData, fit.width, fit.height))
        return false;
    SetImages(levelData);
    return thumbnail != nullptr;
}

void LevelListItem::RequestLoad(LevelData& levelData) {
    LoadManager* loads = LoadManager::Exists() ? LoadManager::Instance() : nullptr;
    LevelData* level = &levelData;
    loadId = loads ? loads->LoadLevel(
                         levelData,
                         [this, level](LevelData&, bool success) { OnLoadManagerFinished(*level, success); })
                   : -1;
    if (loadId > 0) {
        // A stale image of this level (an older state, another size) stays until the new one.
        isLoading = true;
        loadingIndicator->SetActive(!thumbnail);
    } else if (loadId < 0) {
        ReleaseThumbnail();
        errorIndicator->SetActive(true);
    } else {
        SetImages(levelData);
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

bool LevelListItem::FitFor(LevelData& levelData, Fit& fit) const {
    Vec2 picture;
    if (const LevelFileData* file = levelData.LevelFileData())
        picture = Vec2(float(file->imageWidth), float(file->imageHeight));
    else if (!thumbnails || !thumbnails->PictureSizeOf(levelData, picture))
        return false;
    const float pw = thumbnailArea->Width(), ph = thumbnailArea->Height();
    if (!(pw > 0 && ph > 0 && picture.x > 0 && picture.y > 0))
        return false;
    const float scale = std::min({pw / picture.x, ph / picture.y, 1.0f});
    fit.units = Vec2(picture.x * scale, picture.y * scale);
    const Engine::Canvas* canvas = Engine::Canvas::RootOf(thumbnailArea->Object());
    const float ppu = canvas ? canvas->ScaleFactor() : 1.0f;
    fit.width = std::max(1, int(std::lround(fit.units.x * ppu)));
    fit.height = std::max(1, int(std::lround(fit.units.y * ppu)));
    return true;
}

void LevelListItem::SetImages(LevelData& levelData) {
    Fit fit;
    if (!thumbnails || !FitFor(levelData, fit))
        return;
    // A tile nobody can see (its screen faded out, as the library is while a picture is played and
    // every tap changes the level's state) renders when it shows again, not at each change.
    const bool unseen = Engine::CanvasGroup::InheritedAlpha(Object()) <= 0;
    if (!thumbnails->IsCurrent(levelData, fit.width, fit.height) && (unseen || !thumbnails->CanRenderNow())) {
        // The frame's renders are spent, or the tile is unseen: a later frame renders this one
        // (OnUpdate). Meanwhile the tile keeps the image it has (stretched to the new size) or shows
        // the loading mark.
        waitingForRender = true;
        loadingIndicator->SetActive(!thumbnail);
        return;
    }
    waitingForRender = false;
    loadingIndicator->SetActive(false);
    ThumbnailImage* image = thumbnails->Acquire(levelData, thumbnailArea->Object(), fit.width, fit.height);
    if (!image) {
        ReleaseThumbnail();
        return;
    }
    thumbnail = image;
    PlaceThumbnail(fit);
    lastSeen = fit;
    // The marks lie above the picture.
    thumbnailArea->Object().SetSiblingIndex(0);
}

void LevelListItem::PlaceThumbnail(const Fit& fit) {
    placed = fit;
    PlaceMarks(thumbnailArea->Width(), thumbnailArea->Height(), fit.units);
    Engine::RectTransform* rect = thumbnail->GetRectTransform();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta(fit.units);
    rect->SetLocalScale({1, 1, 1});
}

void LevelListItem::OnUpdate() {
    if (!bound || isLoading)
        return;
    if (waitingForRender) {
        Fit fit;
        if (thumbnail && FitFor(*bound, fit) && fit.units != placed.units)
            PlaceThumbnail(fit); // the old image follows the tile until its turn
        // Its turn may have come; a file unloaded meanwhile is loaded again first.
        if (bound->LevelFileData())
            SetImages(*bound);
        else
            RequestLoad(*bound);
        return;
    }
    if (!thumbnail)
        return;
    Fit fit;
    if (!FitFor(*bound, fit))
        return;
    if (fit.units != placed.units)
        PlaceThumbnail(fit); // stretched until it is rendered at the new size
    const bool newSize = fit.width != thumbnail->PixelWidth() || fit.height != thumbnail->PixelHeight();
    if (newSize && fit == lastSeen) {
        // The size held for a frame: render once at it (loading the file again when it was unloaded).
        if (bound->LevelFileData())
            SetImages(*bound);
        else
            RequestLoad(*bound);
    }
    lastSeen = fit;
}

void LevelListItem::OnLoadManagerFinished(LevelData& levelData, bool success) {
    isLoading = false;
    loadingIndicator->SetActive(false);
    if (&levelData != bound)
        return;
    if (success)
        SetImages(levelData);
    else {
        ReleaseThumbnail();
        errorIndicator->SetActive(true);
    }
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

bool LevelListItem::IsShowingLoadingMark() const {
    return loadingIndicator && loadingIndicator->ActiveSelf();
}

void LevelListItem::Removed() {
    CancelLoad();
    waitingForRender = false;
    ReleaseThumbnail();
}

void LevelListItem::OnDestroy() {
    // Only the load: the cache may already be gone at scene end, and its pictures with it.
    CancelLoad();
    thumbnail = nullptr;
}

} // namespace Cobaltine::Tintwork
