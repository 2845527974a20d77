#pragma once
// The screen on which a level is played (id "game"): the picture area, the palette row, the hint
// button with its counter, a loading indicator, a notification banner, and two layers behind their
// own group faders: the gameplay layer while the level is played and the completion layer, with the
// award texts, once it is finished.
//
// It reacts to "LevelLoading" (indicator on, picture and palette cleared) and "LevelLoadFinished"
// (indicator off; on success the picture and palette with colour 0 selected; on failure the
// notification "This picture cannot be opened"), turns a tapped picture pixel into a colouring
// attempt, marks finished colours, plays "region-colored" / "level-completed" / "hint-used" and
// fades the completion layer in with the awards.
//
// The share and save buttons sit in a row above the completion card, shown exactly when the native
// share plugin exists; their handlers capture the finished picture and share or save it through
// GameScreenSharing (which shows the notifications and the "permissions" popup). Main thread only.
#include "engine/Routine.h"
#include "game/EventManager.h"
#include "ui/screens/Screen.h"

#include <memory>
#include <string>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
class Texture;
} // namespace Engine

namespace Cobaltine::Tintwork {

class ColorList;
class GameScreenSharing;
class PictureArea;
class TouchColouring;

class GameScreen : public Screen {
public:
    static constexpr const char* ScreenId = "game";
    static constexpr float CompletionFade = 0.5f;
    static constexpr float NotificationFade = 0.35f;
    static constexpr float NotificationSeconds = 3.0f;
    static constexpr const char* CannotOpenMessage = "This picture cannot be opened";

    // --- configuration (set by Build) ---
    PictureArea* pictureArea = nullptr;
    ColorList* colorList = nullptr;
    Engine::GameObject* levelLoadingIndicator = nullptr;
    Engine::CanvasGroup* gameplayUI = nullptr;
    Engine::CanvasGroup* levelCompleteUI = nullptr;
    Engine::GameObject* awardedHintTextContainer = nullptr;
    Engine::GameObject* awardedCoinsTextContainer = nullptr;
    Engine::Text* awardedCoinsAmountText = nullptr;
    Engine::GameObject* shareButtonsContainer = nullptr;
    Engine::Button* saveButton = nullptr;
    Engine::Button* twitterButton = nullptr;
    Engine::Button* instagramButton = nullptr;
    Engine::Button* shareOtherButton = nullptr;
    GameScreenSharing* sharing = nullptr;
    Engine::CanvasGroup* notificationContainer = nullptr;
    Engine::Text* notificationText = nullptr;
    Engine::Button* hintButton = nullptr;
    Engine::Button* doneButton = nullptr;
    TouchColouring* touchColouring = nullptr; // colouring by a long-press sweep over the picture
    // On the completion layer: replays the finished picture (the "timelapse" popup).
    Engine::Button* timeLapseButton = nullptr;

    // The screen and its whole object tree, stretched over parent.
    static GameScreen& Build(Engine::GameObject& parent);

    void Initialize() override;

    void OnHintButtonClicked();
    void OnTwitterButtonClicked();
    void OnInstagramButtonClicked();
    void OnShareOtherButtonClicked();
    void OnSaveToDevice();
    void OnTimeLapseButtonClicked();
    void ShowNotification(const std::string& message);
    void HideNotification();

    bool IsCompletedShown() const;

protected:
    void OnDestroy() override;

private:
    void OnLevelLoading();
    void OnLevelLoadFinished(const EventData& data);
    void ResetUI();
    void OnColorSelected(int colorIndex);
    void OnPixelClicked(int x, int y);
    void LevelCompleted(bool hintAwarded, bool coinsAwarded);
    Engine::Routine WaitThenHideNotification();
    // The completion interstitial: one second after the completion, an interstitial is requested.
    Engine::Routine showinter();
    static void PlaySound(const char* id);

    std::unique_ptr<Engine::Texture> selectionPattern;
    EventHandlerId loadingHandler = 0, loadFinishedHandler = 0;
};

} // namespace Cobaltine::Tintwork
