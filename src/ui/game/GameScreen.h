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
// The feedback of play, each behind its setting: a tap on a region of another colour shakes that
// region's number and plays "wrong-tap" (WrongTapFeedback); the regions not of the selected colour
// are dimmed (HighlightOverlay); "find the rest" beside the hint zooms to each remaining region of
// the colour in turn (FindTheRest); and a finished picture plays its reveal (CompletionReveal:
// outlines fading, confetti) before the completion layer fades in. Everything the completion gives
// (awards, progress, sound, the interstitial a second later) happens at the finishing tap, as
// without a reveal; leaving during it loses nothing and shows no layer later.
//
// The share and save buttons sit in a row above the completion card, shown exactly when the native
// share plugin exists; their handlers capture the finished picture and share or save it through
// GameScreenSharing (which shows the notifications and the "permissions" popup). Main thread only.
#include "engine/Routine.h"
#include "game/EventManager.h"
#include "ui/game/SweepSoundLimit.h"
#include "ui/game/WrongTapFeedback.h"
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
class LevelData;
class CompletionReveal;
class Confetti;
class FindTheRest;
class GameScreenSharing;
class HighlightOverlay;
class NumberShake;
class OutlineFade;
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
    // The feedback of play: the wrong-tap shake, the highlight of the selected colour, the "find the
    // rest" button and the reveal of a finished picture (made by Initialize when not configured).
    Engine::Button* findTheRestButton = nullptr;
    FindTheRest* findTheRest = nullptr;
    CompletionReveal* completionReveal = nullptr;
    Confetti* confetti = nullptr;
    NumberShake* numberShake = nullptr;
    HighlightOverlay* highlightOverlay = nullptr;
    OutlineFade* outlineFade = nullptr;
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
    // The reveal of a finished picture is playing (the completion layer follows it).
    bool IsRevealPlaying() const;

protected:
    void OnDestroy() override;

private:
    void OnLevelLoading();
    void OnLevelLoadFinished(const EventData& data);
    void ResetUI();
    void OnColorSelected(int colorIndex);
    void OnPixelClicked(int x, int y) { ColourPixel(x, y, false); }
    // A tap (fromSweep false) or a region passed over by a sweep of colouring by touch.
    void ColourPixel(int x, int y, bool fromSweep);
    void LevelCompleted(bool hintAwarded, bool coinsAwarded);
    // Fades the completion layer in (at once, or after the reveal) and makes it interactive.
    void ShowCompletionLayer();
    void OnRevealFinished();
    Engine::Routine WaitThenHideNotification();
    // The completion interstitial: one second after the completion, an interstitial is requested.
    Engine::Routine showinter();
    static void PlaySound(const char* id);

    std::unique_ptr<Engine::Texture> selectionPattern;
    WrongTapFeedback wrongTap;
    SweepSoundLimit sweepSound;               // "region-colored" of a sweep: one a frame, a little apart
    const LevelData* revealedLevel = nullptr; // the level whose reveal plays, none otherwise
    EventHandlerId loadingHandler = 0, loadFinishedHandler = 0;
};

} // namespace Cobaltine::Tintwork
