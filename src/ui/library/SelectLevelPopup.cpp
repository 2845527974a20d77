/*
 * Shows one level with its picture and the actions that fit its state. Build creates every button
 * once; OnShowing reads the level and the lock from the popup data, switches buttons on or off,
 * lays out the row and then asks for the picture. The picture is drawn at once if the level is
 * loaded, otherwise when the load manager calls back, and hiding the popup cancels a load still
 * running. levelData, loadId and isLoading tie these steps together.
 */
#include "ui/library/SelectLevelPopup.h"

#include "engine/GameObject.h"
#include "engine/gfx/Text.h"
#include "engine/gfx/UIImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "game/GameManager.h"
#include "levels/LoadManager.h"
#include "picture/PictureCreator.h"
#include "ui/popups/PictureFrame.h"
#include "ui/popups/PopupFit.h"
#include "ui/popups/PopupManager.h"
#include "ui/theme/Theme.h"
#include "ui/theme/UiFactory.h"
#include "ui/timelapse/TimeLapsePopup.h"

#include <vector>

namespace Cobaltine::Tintwork {
using namespace UiFactory;

SelectLevelPopup& SelectLevelPopup::Build(Engine::GameObject& parent) {
    Engine::GameObject& root = Layer(parent, "select_level_popup");
    Popup::AddDimmedBackdrop(root);
    // The panel zooms in when shown (its scale is the popup's animation); the frame around it is
    // scaled to fit a short landscape screen with room for a banner.
    Engine::GameObject& fit = Engine::UIObject::Create("fit", root);
    Place(fit, {0.5f, 0.5f}, {PanelWidth, PanelHeight});
    Engine::GameObject& panel = Engine::UIObject::Create("panel", fit);
    Stretch(panel);
    auto& panelImage = panel.AddComponent<Engine::UIImage>();
    panelImage.SetColor(Theme::Colors::Surface());
    panelImage.SetCornerRadius(Theme::RadiusL);
    // The panel and its frame are made before the popup component, because the configuration
    // stores their rectangles: the zoom works on panel and the fitting on fit, so neither
    // overwrites the other's scale.
    auto& popup = root.AddConfigured<SelectLevelPopup>([&](SelectLevelPopup& p) {
        p.animType = AnimType::Zoom;
        p.animDuration = Theme::PopupAnim;
        p.animContainer = &Engine::UIObject::RectOf(panel);
        p.fitFrame = &Engine::UIObject::RectOf(fit);
    });

    Engine::Button& close = IconButton(panel, "close_button", "back", Theme::Colors::SurfaceDim(),
                                       Theme::Colors::Ink(), {0, 1}, 100, {Theme::SpaceM, -Theme::SpaceM});
    close.OnClick().Add([&popup] { popup.Hide(true); });
    Engine::Button& timeLapse =
        IconButton(panel, "timelapse_button", "timelapse", Theme::Colors::SurfaceDim(), Theme::Colors::Ink(),
                   {1, 1}, 100, {-Theme::SpaceM, -Theme::SpaceM});
    timeLapse.OnClick().Add([&popup] { popup.OnTimeLapseButtonClicked(); });
    popup.timeLapseButton = &timeLapse.Object();
    popup.titleText = &Label(panel, "title", "", Theme::TextHeading, Theme::Colors::Ink());
    Place(popup.titleText->Object(), {0.5f, 1}, {600, 100}, {0, -Theme::SpaceM});

    const PictureFrame::Parts frame = PictureFrame::Build(panel, popup.containerSize, -150);
    popup.pictureContainer = frame.frame;
    popup.pictureCreator = &frame.picture->AddComponent<PictureCreator>();
    popup.loadingIndicator = frame.loading;

    // Buttons: one row of up to three actions under the picture.
    const float y = Theme::SpaceL + Theme::ButtonHeight / 2;
    // Makes a button that closes the popup with actionId. The handlers refer to the popup by
    // reference; both live under the same root object.
    auto action = [&](const char* name, const char* text, RgbaColor fill, RgbaColor ink, float x,
                      const char* actionId) -> Engine::GameObject& {
        Engine::Button& b =
            TextButton(panel, name, text, fill, ink, {0.5f, 0}, {260, Theme::ButtonHeight}, {x, y});
        // With the pivot in the middle, x and y are the button's centre. As y is SpaceL plus half
        // the height, the lower edge lies SpaceL above the panel's bottom.
        Engine::UIObject::RectOf(b.Object()).SetPivot({0.5f, 0.5f});
        const std::string a = actionId;
        b.OnClick().Add([&popup, a] { popup.HideWithAction(a); });
        return b.Object();
    };
    // Three buttons 260 wide at a spacing of 285 leave 25 between neighbours and take 830 of the
    // panel's 900. OnShowing sets x again for the buttons that are visible.
    popup.deleteButton = &action("delete_button", "Delete", Theme::Colors::SurfaceDim(),
                                 Theme::Colors::Danger(), -285, "delete");
    popup.restartButton =
        &action("restart_button", "Restart", Theme::Colors::SurfaceDim(), Theme::Colors::Ink(), 0, "restart");
    popup.continueButton = &action("continue_button", "Continue", Theme::Colors::Accent(),
                                   Theme::Colors::OnAccent(), 285, "continue");
    // Made without a text of its own, since it carries a label, a coin and a price side by side.
    Engine::GameObject& unlock =
        action("unlock_button", "", Theme::Colors::Accent(), Theme::Colors::OnAccent(), 0, "unlock");
    Engine::UIObject::RectOf(unlock).SetSizeDelta({460, Theme::ButtonHeight});
    Engine::Text& unlockText = Label(unlock, "label", "Unlock", Theme::TextBody, Theme::Colors::OnAccent(),
                                     Engine::TextAnchor::MiddleLeft);
    Stretch(unlockText.Object(), {Theme::SpaceL, 0}, {0, 0});
    // The button is 460 wide, so the coin's centre is at 230 + 50 = 280 and its right edge at 312;
    // the price starts at 318, just after it.
    Icon(unlock, "coin", "coin", Theme::Colors::Coin(), {0.5f, 0.5f}, 64, {50, 0});
    popup.unlockAmountText = &Label(unlock, "price", "0", Theme::TextBody, Theme::Colors::OnAccent(),
                                    Engine::TextAnchor::MiddleLeft);
    Stretch(popup.unlockAmountText->Object(), {318, 0}, {0, 0});
    popup.unlockButton = &unlock;
    popup.unlockButtonAds = &action("unlock_ads_button", "Watch to unlock", Theme::Colors::SurfaceDim(),
                                    Theme::Colors::Ink(), 0, "unlockAds");
    // As wide as the unlock button under it: the label stays on one line.
    Engine::UIObject::RectOf(*popup.unlockButtonAds).SetSizeDelta({460, Theme::ButtonHeight});
    // One button height plus SpaceS higher than the row, which leaves a gap of SpaceS between the
    // two.
    Engine::UIObject::RectOf(*popup.unlockButtonAds)
        .SetAnchoredPosition({0, y + Theme::ButtonHeight + Theme::SpaceS});
    // Sends the same action as Continue. OnShowing never shows both: Continue needs a level in
    // progress, Start one that is neither in progress nor completed.
    popup.startButton =
        &action("start_button", "Start", Theme::Colors::Accent(), Theme::Colors::OnAccent(), 0, "continue");
    // Above the row, like the ad button (a picture of the player's own is never locked).
    popup.deletePictureButton =
        &action("delete_picture_button", "Delete picture", Theme::Colors::SurfaceDim(),
                Theme::Colors::Danger(), 0, "deletePicture");
    Engine::UIObject::RectOf(*popup.deletePictureButton).SetSizeDelta({460, Theme::ButtonHeight});
    Engine::UIObject::RectOf(*popup.deletePictureButton)
        .SetAnchoredPosition({0, y + Theme::ButtonHeight + Theme::SpaceS});
    return popup;
}

// Fits the frame again at each update, so a change of the canvas size is followed while the popup
// is open.
void SelectLevelPopup::OnUpdate() {
    if (const Engine::RectTransform* area = Object().GetComponent<Engine::RectTransform>(); area && fitFrame)
        PopupFit::Apply(*area, *fitFrame, {PanelWidth, PanelHeight}, ScreenMargin, Theme::SpaceM);
}

// Passes the same "do not enlarge" choice as SetupImages, so the result agrees with what the popup
// shows for a square of that size.
void SelectLevelPopup::FitFrame(float size, float w, float h, Vec2& frame, float& scale) {
    PictureFrame::Fit(size, w, h, false, frame, scale);
}

void SelectLevelPopup::OnShowing(const PopupData& inData) {
    // Values are read by position and exact type. A missing or differently typed second value
    // counts as not locked.
    LevelData* const* level = inData.size() > 0 ? std::any_cast<LevelData*>(&inData[0]) : nullptr;
    const bool* lockedValue = inData.size() > 1 ? std::any_cast<bool>(&inData[1]) : nullptr;
    levelData = level ? *level : nullptr;
    if (!levelData)
        return;
    const bool locked = lockedValue && *lockedValue;
    bool completed = false, playing = false;
    // The saved state is read only for an unlocked level. Completed and playing exclude each
    // other, and for a locked level both stay false, which hides Delete, Restart, Continue and
    // Start.
    if (!locked) {
        completed = levelData->LevelSaveData()->isCompleted;
        playing =
            !completed && GameManager::Exists() && GameManager::Instance()->IsLevelPlaying(levelData->Id());
    }
    continueButton->SetActive(playing);
    const bool own = levelData->IsPlayersOwn();
    // One of the player's own pictures is deleted whole ("Delete picture"); restarting clears it.
    deleteButton->SetActive((completed || playing) && !own);
    restartButton->SetActive(completed || playing);
    unlockButton->SetActive(locked);
    unlockButtonAds->SetActive(locked && offerUnlockByAd);
    timeLapseButton->SetActive(!locked && TimeLapsePopup::HasTimeLapse(*levelData));
    // For example, a new picture of the player's own shows Start and Delete picture; once started,
    // it shows Restart, Continue and Delete picture.
    startButton->SetActive(own && !locked && !completed && !playing);
    deletePictureButton->SetActive(own);
    if (locked)
        unlockAmountText->SetText(std::to_string(levelData->CoinsToUnlock()));
    // A button above the row (the ad unlock, "Delete picture") takes the lower part of the picture's
    // square, so the two never overlap.
    const bool upperRow = unlockButtonAds->ActiveSelf() || deletePictureButton->ActiveSelf();
    // Must follow the SetActive calls it depends on and come before SetThumbnaiImage, because
    // SetupImages may run inside that call and reads frameSize.
    frameSize = upperRow ? containerSize - (Theme::ButtonHeight + Theme::SpaceS) : containerSize;
    pictureContainer->SetSizeDelta({frameSize, frameSize});
    // The visible actions of the lower row, evenly spread (the ad button sits above it).
    std::vector<Engine::GameObject*> row;
    // The order here is the order on screen from left to right. ActiveSelf asks for the button's
    // own switch, whatever the state of its parents.
    for (Engine::GameObject* b : {deleteButton, restartButton, continueButton, unlockButton, startButton})
        if (b->ActiveSelf())
            row.push_back(b);
    const float gap = 285;
    for (size_t i = 0; i < row.size(); ++i) {
        Engine::RectTransform& r = Engine::UIObject::RectOf(*row[i]);
        // Centres the row on x = 0: three buttons land at -285, 0 and 285, two at -142.5 and
        // 142.5, a single one at 0. The height set by Build is kept.
        r.SetAnchoredPosition({(float(i) - float(row.size() - 1) / 2) * gap, r.AnchoredPosition().y});
    }
    titleText->SetText(Theme::DisplayName(levelData->Id()));
    SetThumbnaiImage();
}

void SelectLevelPopup::OnTimeLapseButtonClicked() {
    // Over this popup, which stays open beneath for the player's next choice.
    if (levelData && PopupManager::Exists())
        PopupManager::Instance()->Show(TimeLapsePopup::PopupId, PopupData{std::any(levelData)});
}

// Requests the level's data and shows either the picture or the loading indicator. The callback
// keeps the level it was asked for, so that OnLoadManagerFinished can compare it with the one
// shown by then.
void SelectLevelPopup::SetThumbnaiImage() {
    LevelData* level = levelData;
    loadId = LoadManager::Exists()
                 ? LoadManager::Instance()->LoadLevel(
                       *levelData, [this, level](LevelData&, bool ok) { OnLoadManagerFinished(*level, ok); })
                 : -1;
    // A positive id is a request under way, whose callback will draw the picture; 0 means the data
    // is there already. A negative id, also used when there is no load manager, shows neither
    // indicator nor new picture.
    if (loadId != 0) {
        isLoading = loadId > 0;
        loadingIndicator->SetActive(isLoading);
    } else {
        SetupImages();
        loadingIndicator->SetActive(false);
    }
}

// Needs the level's file data for the picture's size and does nothing without it. The frame takes
// the picture's proportions within frameSize, which is smaller when a button sits above the row.
void SelectLevelPopup::SetupImages() {
    const LevelFileData* file = levelData ? levelData->LevelFileData() : nullptr;
    if (!file)
        return;
    // Never enlarged: a small picture keeps its own size in the frame.
    PictureFrame::Place(*pictureContainer, *pictureCreator->RectT(), frameSize, float(file->imageWidth),
                        float(file->imageHeight), false);
    pictureCreator->Setup(levelData, nullptr);
}

void SelectLevelPopup::OnLoadManagerFinished(LevelData& level, bool success) {
    isLoading = false;
    loadingIndicator->SetActive(false);
    // A result for a level other than the one shown draws nothing.
    if (success && &level == levelData)
        SetupImages();
}

void SelectLevelPopup::OnHiding(bool cancelled) {
    Popup::OnHiding(cancelled);
    // Only a running request has something to cancel. levelData is kept, so Level() still answers
    // after closing.
    if (isLoading) {
        isLoading = false;
        if (LoadManager::Exists() && levelData)
            LoadManager::Instance()->Cancel(levelData->Id(), loadId);
    }
}

} // namespace Cobaltine::Tintwork
