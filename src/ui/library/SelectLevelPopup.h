#pragma once
// The popup "level_selected": opened by the game manager for a locked or started picture, it shows
// the picture in its current state and the buttons that make sense for it; every button closes it
// with an action the game manager carries out: "continue", "restart", "delete", "unlock" (with
// coins, price shown) and "unlockAds" (a rewarded advertisement; the advertising layer shows that
// button when it exists, UnlockAdsButton()). One of the player's own pictures also offers
// "Delete picture" ("deletePicture", above the row) instead of "Delete", and "Start" ("continue")
// while it is new.
//
// Input values: [LevelData*, bool locked]. The picture is loaded through the load manager; closing
// while it loads withdraws the request. Main thread only.
#include "ui/popups/Popup.h"

#include <cstdint>

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Text;
} // namespace Engine

namespace Cobaltine::Tintwork {

class LevelData;
class PictureCreator;

class SelectLevelPopup : public Popup {
public:
    static constexpr const char* PopupId = "level_selected";
    // The panel's size, and the room kept clear above and below it on a short screen (canvas units):
    // a banner ad at the bottom edge never covers the buttons.
    static constexpr float PanelWidth = 900, PanelHeight = 1000, ScreenMargin = 120;

    // --- configuration (set by Build) ---
    Engine::RectTransform* pictureContainer = nullptr;
    PictureCreator* pictureCreator = nullptr;
    Engine::GameObject* loadingIndicator = nullptr;
    Engine::RectTransform* fitFrame = nullptr; // holds the panel; scaled so the panel fits the screen
    float containerSize = 600;                 // canvas units: the longer side of the picture frame
    Engine::GameObject* continueButton = nullptr;
    Engine::GameObject* deleteButton = nullptr;
    Engine::GameObject* restartButton = nullptr;
    Engine::GameObject* unlockButton = nullptr;
    Engine::GameObject* unlockButtonAds = nullptr;
    Engine::GameObject* startButton = nullptr;
    Engine::GameObject* deletePictureButton = nullptr;
    Engine::Text* unlockAmountText = nullptr;
    Engine::Text* titleText = nullptr;
    // Opens the time-lapse popup over this one; shown when the picture has coloured regions.
    Engine::GameObject* timeLapseButton = nullptr;
    // Whether the advertising layer offers the unlock by advertisement (shows unlockButtonAds for
    // locked levels); off until it does.
    bool offerUnlockByAd = false;

    // The popup stretched over parent (the popup canvas), registered by the caller.
    static SelectLevelPopup& Build(Engine::GameObject& parent);

    void OnShowing(const PopupData& inData) override;
    void OnHiding(bool cancelled) override;

    void OnTimeLapseButtonClicked();

    LevelData* Level() const { return levelData; }
    bool IsLoading() const { return isLoading; }
    // The frame size and picture scale for a picture of w x h pixels in a square of containerSize.
    static void FitFrame(float containerSize, float w, float h, Vec2& frame, float& scale);

protected:
    void OnUpdate() override;

private:
    void SetThumbnaiImage();
    void SetupImages();
    void OnLoadManagerFinished(LevelData& level, bool success);

    LevelData* levelData = nullptr;
    int32_t loadId = 0;
    bool isLoading = false;
    float frameSize = 600; // the picture's square now: containerSize, less a row above the buttons
};

} // namespace Cobaltine::Tintwork
