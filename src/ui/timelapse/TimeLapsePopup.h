#pragma once
// The popup "timelapse": a picture replayed region by region in the order the player coloured it,
// from the uncoloured picture to the picture as it is now, in a few seconds (TimeLapsePlan). It
// has a close button, a play/pause button, a restart button, a bar that shows how far the replay
// is, and, where the share plugin exists, "Save GIF" and "Save frames", which write the time-lapse
// into the player's pictures (on the desktop the Pictures folder) and say where. While a save runs
// the two give way to "Cancel", which stops the worker before its next frame; nothing of that save
// is left in the data folder or the pictures (closing the popup cancels the same way).
//
// Input values: [LevelData*]. The picture loads through the load manager (closing while it loads
// withdraws the request). The replay draws through a PictureCreator of its own whose images show a
// record of the popup's (SetProgress): each frame adds the regions whose time has come and paints
// only those in place; a restart rebuilds the meshes once. Main thread only.
#include "levels/LevelSaveData.h"
#include "timelapse/TimeLapseExportWorker.h"
#include "timelapse/TimeLapsePlan.h"
#include "ui/popups/Popup.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Text;
} // namespace Engine

namespace Cobaltine::Tintwork {

class LevelData;
class PictureCreator;

class TimeLapsePopup : public Popup {
public:
    static constexpr const char* PopupId = "timelapse";
    static constexpr const char* GifSavedPrefix = "Saved the GIF in ";
    static constexpr const char* FramesSavedPrefix = "Saved the frames in ";
    static constexpr const char* CancellingText = "Stopping the save";
    static constexpr const char* CancelledText = "Not saved: the save was cancelled";

    // --- configuration (set by Build) ---
    Engine::RectTransform* pictureContainer = nullptr;
    PictureCreator* pictureCreator = nullptr;
    Engine::GameObject* loadingIndicator = nullptr;
    Engine::Text* titleText = nullptr;
    Engine::Text* statusText = nullptr;
    Engine::RectTransform* progressFill = nullptr;
    Engine::GameObject* playIcon = nullptr;
    Engine::GameObject* pauseIcon = nullptr;
    Engine::GameObject* exportButtons = nullptr;
    Engine::GameObject* saveGifButton = nullptr;    // under exportButtons, hidden while saving
    Engine::GameObject* saveFramesButton = nullptr; // under exportButtons, hidden while saving
    Engine::GameObject* cancelSaveButton = nullptr; // under exportButtons, shown while saving
    Engine::RectTransform* fitFrame = nullptr;      // holds the panel; scaled so the panel fits the screen
    float containerSize = 760;                      // canvas units: the longer side of the picture frame

    // The popup stretched over parent (the popup canvas), registered by the caller.
    static TimeLapsePopup& Build(Engine::GameObject& parent);
    // Whether a level has a replay to show (some of its regions are coloured).
    static bool HasTimeLapse(LevelData& level);

    void OnShowing(const PopupData& inData) override;
    void OnHiding(bool cancelled) override;

    void TogglePlaying();
    void Restart();
    // Starts writing the GIF (or the PNG frames) on a worker; once it is written the share plugin
    // takes it and the status line says where it went (or what failed). False when nothing started.
    bool SaveGif();
    bool SaveFrames();
    // Asks the save under way to stop; the buttons come back once its worker has stopped. False
    // when no save runs (or it is stopping already).
    bool CancelSave();

    LevelData* Level() const { return levelData; }
    const TimeLapsePlan& Plan() const { return plan; }
    bool IsPlaying() const { return playing; }
    bool IsLoading() const { return isLoading; }
    bool IsSaving() const { return exporting != nullptr; }
    bool IsCancellingSave() const { return exporting && exporting->Stopping(); }
    double Seconds() const { return seconds; }
    // Regions the picture shows now (a prefix of Plan().Order()).
    size_t Shown() const { return shown; }

protected:
    void OnUpdate() override;

private:
    void OnLoaded(LevelData& level, bool success);
    void SetupPicture();
    void ShowUpTo(size_t count);
    void SetPlaying(bool on);
    void UpdateProgressBar();
    void FitToScreen();
    bool Save(bool gif);
    void FinishSave();
    void ShowSaveButtons(bool saving);
    bool Fail(const std::string& why);

    LevelData* levelData = nullptr;
    std::shared_ptr<LevelSaveData> replay = std::make_shared<LevelSaveData>();
    TimeLapsePlan plan;
    int32_t loadId = 0;
    bool isLoading = false;
    bool ready = false;
    bool playing = false;
    double seconds = 0;
    size_t shown = 0;
    std::shared_ptr<TimeLapseExportWorker> exporting; // the save under way, if any
    std::string exportingLevel;
};

} // namespace Cobaltine::Tintwork
