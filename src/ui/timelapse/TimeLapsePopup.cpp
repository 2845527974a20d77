/*
 * Replays a coloured picture over time and exports the replay. OnShowing resets the state and asks
 * for the level; once its file is there, SetupPicture makes the plan and Restart begins the
 * replay. OnUpdate then turns elapsed seconds into a region count, and ShowUpTo adds the missing
 * regions to the popup's own record, which the picture draws from. Save hands a drawn region map
 * to a worker, which OnUpdate polls until it has stopped, and FinishSave passes the result to the
 * share plugin. The exporting pointer stands for the whole save, from Save to FinishSave,
 * including the time a cancelled worker needs to stop.
 */
#include "ui/timelapse/TimeLapsePopup.h"

#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/gfx/Text.h"
#include "engine/gfx/UIImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "levels/LevelData.h"
#include "levels/LevelFileData.h"
#include "levels/LoadManager.h"
#include "picture/PictureCreator.h"
#include "share/ISharePlugin.h"
#include "share/NativePlugin.h"
#include "timelapse/TimeLapseExport.h"
#include "timelapse/TimeLapseExportWorker.h"
#include "ui/popups/PictureFrame.h"
#include "ui/popups/PopupFit.h"
#include "ui/theme/Theme.h"
#include "ui/theme/UiFactory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace Cobaltine::Tintwork {
using namespace UiFactory;

namespace {
constexpr float PanelWidth = 900, PanelHeight = 1400;
// Negative because the parts under the title are placed from the panel's top edge, where y grows
// upwards.
constexpr float PictureTop = -150; // below the title row
constexpr float ControlSize = 120;
// Kept clear above and below the panel (canvas units), so a banner ad never covers its buttons.
constexpr float ScreenMargin = 120;
} // namespace

// Creates the objects from the outside in: root, fit frame, panel, then the panel's contents. The
// component sits on root, above the buttons whose click handlers capture it by reference.
TimeLapsePopup& TimeLapsePopup::Build(Engine::GameObject& parent) {
    Engine::GameObject& root = Layer(parent, "timelapse_popup");
    Popup::AddDimmedBackdrop(root);
    // The panel zooms in when shown (its scale is the popup's animation); the frame around it is
    // scaled to fit a short landscape screen.
    Engine::GameObject& fit = Engine::UIObject::Create("fit", root);
    Place(fit, {0.5f, 0.5f}, {PanelWidth, PanelHeight});
    Engine::GameObject& panel = Engine::UIObject::Create("panel", fit);
    Stretch(panel);
    auto& panelImage = panel.AddComponent<Engine::UIImage>();
    panelImage.SetColor(Theme::Colors::Surface());
    panelImage.SetCornerRadius(Theme::RadiusL);
    auto& popup = root.AddConfigured<TimeLapsePopup>([&](TimeLapsePopup& p) {
        p.animType = AnimType::Zoom;
        p.animDuration = Theme::PopupAnim;
        p.animContainer = &Engine::UIObject::RectOf(panel);
        p.fitFrame = &Engine::UIObject::RectOf(fit);
    });

    Engine::Button& close = IconButton(panel, "timelapse_close_button", "back", Theme::Colors::SurfaceDim(),
                                       Theme::Colors::Ink(), {0, 1}, 100, {Theme::SpaceM, -Theme::SpaceM});
    close.OnClick().Add([&popup] { popup.Hide(true); });
    popup.titleText = &Label(panel, "title", "Time-lapse", Theme::TextHeading, Theme::Colors::Ink());
    Place(popup.titleText->Object(), {0.5f, 1}, {600, 100}, {0, -Theme::SpaceM});

    // The picture, under the title.
    const PictureFrame::Parts frame = PictureFrame::Build(panel, popup.containerSize, PictureTop);
    popup.pictureContainer = frame.frame;
    popup.pictureCreator = &frame.picture->AddComponent<PictureCreator>();
    // The picture shows the popup's record instead of the level's save data, so the replay can
    // empty and refill it without touching the player's progress. The record is cleared and
    // refilled, never replaced, which keeps this link valid.
    popup.pictureCreator->SetProgress(popup.replay);
    popup.loadingIndicator = frame.loading;

    // Under the picture, top down: how far the replay is (a track and its fill), the controls, the
    // export buttons, and the status line that says where an export went.
    const float trackTop = PictureTop - popup.containerSize - Theme::SpaceL;
    Engine::GameObject& track = Engine::UIObject::Create("progress_track", panel);
    Place(track, {0.5f, 1}, {popup.containerSize, 16}, {0, trackTop});
    Panel(track, "background", Theme::Colors::SurfaceDim(), 8);
    Engine::UIImage& fill = Panel(track, "fill", Theme::Colors::Accent(), 8);
    popup.progressFill = &Engine::UIObject::RectOf(fill.Object());
    // Both anchors at x = 0 give the fill no width; UpdateProgressBar moves the right one.
    popup.progressFill->SetAnchors({0, 0}, {0, 1});

    const float controlsTop = trackTop - 16 - Theme::SpaceM;
    Engine::Button& restart = IconButton(panel, "timelapse_restart_button", "restart",
                                         Theme::Colors::SurfaceDim(), Theme::Colors::Ink(), {0.5f, 1},
                                         ControlSize, {-(ControlSize + Theme::SpaceM) / 2, controlsTop});
    restart.OnClick().Add([&popup] { popup.Restart(); });
    Engine::Button& play =
        IconButton(panel, "timelapse_play_button", "play", Theme::Colors::Accent(), Theme::Colors::OnAccent(),
                   {0.5f, 1}, ControlSize, {(ControlSize + Theme::SpaceM) / 2, controlsTop});
    play.OnClick().Add([&popup] { popup.TogglePlaying(); });
    // IconButton returns only the button, so its icon is found by name. SetPlaying uses playIcon
    // without a null check and needs this to succeed.
    for (const auto& child : play.Object().Children())
        if (child->Name() == "icon")
            popup.playIcon = child.get();
    // Same centre and same 0.55 share as the icon made by IconButton, so the two swap in place.
    popup.pauseIcon = &Icon(play.Object(), "pause_icon", "pause", Theme::Colors::OnAccent(), {0.5f, 0.5f},
                            ControlSize * 0.55f)
                           .Object();

    // Export, where the share plugin can take the files.
    const float exportsTop = controlsTop - ControlSize - Theme::SpaceM;
    Engine::GameObject& exports = Engine::UIObject::Create("timelapse_exports", panel);
    // The row is 900 - 2 * 44 = 812 wide: two buttons of 380 at its ends leave a gap of 52, and
    // Cancel takes the middle when both are hidden.
    Place(exports, {0.5f, 1}, {PanelWidth - 2 * Theme::SpaceL, Theme::ButtonHeight}, {0, exportsTop});
    popup.exportButtons = &exports;
    Engine::Button& gif = TextButton(exports, "timelapse_gif_button", "Save GIF", Theme::Colors::Accent(),
                                     Theme::Colors::OnAccent(), {0, 0.5f}, {380, Theme::ButtonHeight});
    gif.OnClick().Add([&popup] { popup.SaveGif(); });
    Engine::Button& frames =
        TextButton(exports, "timelapse_frames_button", "Save frames", Theme::Colors::SurfaceDim(),
                   Theme::Colors::Ink(), {1, 0.5f}, {380, Theme::ButtonHeight});
    frames.OnClick().Add([&popup] { popup.SaveFrames(); });
    Engine::Button& cancel =
        TextButton(exports, "timelapse_cancel_save_button", "Cancel", Theme::Colors::SurfaceDim(),
                   Theme::Colors::Ink(), {0.5f, 0.5f}, {380, Theme::ButtonHeight});
    cancel.OnClick().Add([&popup] { popup.CancelSave(); });
    popup.saveGifButton = &gif.Object();
    popup.saveFramesButton = &frames.Object();
    popup.cancelSaveButton = &cancel.Object();
    cancel.Object().SetActive(false);
    popup.statusText = &Label(panel, "status", "", Theme::TextSmall, Theme::Colors::InkSoft(),
                              Engine::TextAnchor::MiddleCenter, Theme::FontRegular);
    Place(popup.statusText->Object(), {0.5f, 0}, {PanelWidth - 2 * Theme::SpaceL, 90}, {0, Theme::SpaceS});
    return popup;
}

bool TimeLapsePopup::HasTimeLapse(LevelData& level) {
    return !level.LevelSaveData()->coloredRegions.Empty();
}

void TimeLapsePopup::OnShowing(const PopupData& inData) {
    // The pointer form of any_cast gives null for another type instead of throwing. The value must
    // hold exactly a LevelData*; otherwise the popup opens with no level and returns early below.
    LevelData* const* level = inData.empty() ? nullptr : std::any_cast<LevelData*>(&inData[0]);
    levelData = level ? *level : nullptr;
    ready = false;
    plan = TimeLapsePlan();
    replay->coloredRegions.Clear();
    replay->isCompleted = false;
    statusText->SetText("");
    pictureCreator->Clear();
    exportButtons->SetActive(NativePlugin::Plugin() && NativePlugin::Plugin()->Exists());
    // A save cancelled by closing that has stopped since is over; one still stopping says so.
    if (exporting && exporting->Stopped())
        exporting.reset();
    if (exporting)
        statusText->SetText(CancellingText);
    // While an old save is still stopping this hides all three buttons: no new save can start and
    // there is nothing more to cancel.
    ShowSaveButtons(IsSaving());
    SetPlaying(false);
    if (!levelData)
        return;
    titleText->SetText(Theme::DisplayName(levelData->Id()));
    // The callback carries the level that was asked for, so OnLoaded can tell a late answer from
    // one for the level now shown.
    LevelData* target = levelData;
    loadId = LoadManager::Exists()
                 ? LoadManager::Instance()->LoadLevel(
                       *levelData, [this, target](LevelData&, bool ok) { OnLoaded(*target, ok); })
                 : -1;
    // A positive id is a request under way, which OnLoaded ends; 0 means the picture can be set up
    // right now, and a negative id, also used when there is no load manager, means failure.
    isLoading = loadId > 0;
    loadingIndicator->SetActive(isLoading);
    if (loadId == 0)
        SetupPicture();
    else if (loadId < 0)
        statusText->SetText("This picture cannot be opened");
}

void TimeLapsePopup::OnLoaded(LevelData& level, bool success) {
    isLoading = false;
    loadingIndicator->SetActive(false);
    // An answer for another level, or one that comes after closing, must not start a replay. Only
    // the addresses are compared.
    if (&level != levelData || !IsOpen())
        return;
    if (success)
        SetupPicture();
    else
        statusText->SetText("This picture cannot be opened");
}

void TimeLapsePopup::SetupPicture() {
    // Without file data ready stays false, which keeps play, restart and both saves from doing
    // anything with the picture.
    const LevelFileData* file = levelData ? levelData->LevelFileData() : nullptr;
    if (!file)
        return;
    plan = TimeLapsePlan(TimeLapsePlan::ColoringOrder(*file, *levelData->LevelSaveData()));
    // A small picture grows to fill the frame: the replay is the popup's whole content.
    PictureFrame::Place(*pictureContainer, *pictureCreator->RectT(), containerSize, float(file->imageWidth),
                        float(file->imageHeight), true);
    // Must come before Restart, which returns at once while ready is false.
    ready = true;
    Restart();
}

void TimeLapsePopup::Restart() {
    if (!ready)
        return;
    // The record has to be empty before Setup below, since the picture is built from it.
    replay->coloredRegions.Clear();
    shown = 0;
    seconds = 0;
    // One build of the uncoloured picture; every region after it is painted in place.
    pictureCreator->Setup(levelData, nullptr);
    UpdateProgressBar();
    // A plan without regions stays paused on the uncoloured picture.
    SetPlaying(!plan.Empty());
}

void TimeLapsePopup::TogglePlaying() {
    if (!ready)
        return;
    // Being paused with every region shown means the replay has ended. An empty plan lands here
    // too (0 >= 0), and Restart leaves it paused.
    if (!playing && shown >= plan.RegionCount()) {
        Restart(); // at the end, play means play again
        return;
    }
    SetPlaying(!playing);
}

void TimeLapsePopup::SetPlaying(bool on) {
    playing = on;
    // The button shows what a press will do: the play icon while paused, the pause icon while
    // playing.
    playIcon->SetActive(!on);
    pauseIcon->SetActive(on);
}

void TimeLapsePopup::FitToScreen() {
    // Called every frame, so the panel follows a window that is resized or turned while the popup
    // is open.
    if (const Engine::RectTransform* area = Object().GetComponent<Engine::RectTransform>(); area && fitFrame)
        PopupFit::Apply(*area, *fitFrame, {PanelWidth, PanelHeight}, ScreenMargin, Theme::SpaceM);
}

void TimeLapsePopup::OnUpdate() {
    FitToScreen();
    // Checked before the early return below, so a save also finishes while the replay is paused or
    // over.
    if (exporting && exporting->Stopped())
        FinishSave();
    if (!playing || !ready)
        return;
    seconds += GetScene().DeltaTime();
    // The count comes from the total time, not from the number of frames, so a slow frame shows
    // several regions at once and the replay keeps its length.
    ShowUpTo(plan.ShownAt(seconds));
    UpdateProgressBar();
    if (shown >= plan.RegionCount())
        SetPlaying(false);
}

// Continues from shown, so each region is added once: with shown at 3, a count of 6 adds order[3]
// to order[5]. A lower count does nothing; only Restart goes back.
void TimeLapsePopup::ShowUpTo(size_t count) {
    const std::vector<int32_t>& order = plan.Order();
    for (; shown < count && shown < order.size(); ++shown) {
        // The record gets the region before the creator is told to paint it, because the picture's
        // images read that record.
        replay->coloredRegions.Add(order[shown]);
        pictureCreator->NotifyRegionColored(order[shown]);
    }
}

void TimeLapsePopup::UpdateProgressBar() {
    // The last frame usually overshoots the duration, hence the cap at 1. An empty plan gives 0
    // without a division.
    const float f = plan.Empty() ? 0.0f : float(std::min(1.0, seconds / plan.Duration()));
    // The fill spans its parent from 0 to f, so 3 seconds of 12 cover a quarter of the track at
    // whatever width it has. Zero offsets keep its edges exactly on the anchors.
    progressFill->SetAnchors({0, 0}, {f, 1});
    progressFill->SetOffsetMin({0, 0});
    progressFill->SetOffsetMax({0, 0});
}

bool TimeLapsePopup::SaveGif() {
    return Save(true);
}

bool TimeLapsePopup::SaveFrames() {
    return Save(false);
}

// Returns false so that Save can report and leave in one statement.
bool TimeLapsePopup::Fail(const std::string& why) {
    LogError("[TimeLapsePopup] " + why);
    statusText->SetText(why);
    return false;
}

bool TimeLapsePopup::Save(bool gif) {
    // Also true while a cancelled worker is still stopping. Saves of one kind write to the same
    // path, so two must not overlap.
    if (exporting)
        return Fail("A time-lapse is being saved; one moment");
    // The shared pointer goes to the worker as well and keeps the file data alive there, whatever
    // happens to the level meanwhile.
    const std::shared_ptr<const LevelFileData> file = levelData ? levelData->SharedLevelFileData() : nullptr;
    if (!ready || !file || plan.Empty())
        return Fail("There is nothing to save yet");
    int w = 0, h = 0;
    std::string error;
    if (!TimeLapseExport::FitSize(file->imageWidth, file->imageHeight, 0, 0, w, h, error))
        return Fail("The time-lapse could not be made: " + error);
    // The map is drawn here (the renderer is the main thread's); the frames are encoded and written
    // on a worker, beside the shared image, and the plugin copies the result to the player's pictures.
    std::optional<RegionPixelMap> map = RegionPixelMap::Render(*file, w, h, error);
    if (!map)
        return Fail("The time-lapse could not be made: " + error);
    const std::string folder = Engine::Storage::DataDir() + "/images";
    std::error_code ec;
    // The overload with an error_code reports a folder that cannot be created through ec instead
    // of throwing.
    std::filesystem::create_directories(folder, ec);
    exporting = Worker::Create<TimeLapseExportWorker>(
        gif ? TimeLapseExportWorker::Kind::Gif : TimeLapseExportWorker::Kind::Frames, file, std::move(*map),
        plan, folder + (gif ? "/timelapse.gif" : "/timelapse-frames"));
    // Copied now because the popup may show another level by the time FinishSave needs the id.
    exportingLevel = levelData->Id();
    exporting->StartWorker();
    statusText->SetText(gif ? "Saving the GIF" : "Saving the frames");
    ShowSaveButtons(true);
    return true;
}

// Only asks the worker to stop and does not wait. The exporting pointer stays set until OnUpdate
// sees the worker stopped, or OnShowing drops it.
bool TimeLapsePopup::CancelSave() {
    if (!exporting || exporting->Stopping())
        return false;
    exporting->Stop();
    statusText->SetText(CancellingText);
    cancelSaveButton->SetActive(false);
    return true;
}

void TimeLapsePopup::ShowSaveButtons(bool saving) {
    saveGifButton->SetActive(!saving);
    saveFramesButton->SetActive(!saving);
    // Reads exporting through IsCancellingSave, so Save sets the pointer before calling this. Idle
    // shows the two save buttons, a running save shows Cancel, and a stopping one shows none.
    cancelSaveButton->SetActive(saving && !IsCancellingSave());
}

void TimeLapsePopup::FinishSave() {
    // Taken out of the member first, so the popup counts as idle whichever way this method ends,
    // while done keeps the worker alive for reading its result.
    const std::shared_ptr<TimeLapseExportWorker> done = std::move(exporting);
    exporting.reset();
    ShowSaveButtons(false);
    if (!IsOpen())
        return; // closed while saving: the save was cancelled, and a file it made is not copied on
    const bool gif = done->GetKind() == TimeLapseExportWorker::Kind::Gif;
    // Comes before the outcome check, so a cancelled save gets its own message and is not reported
    // as a failure.
    if (done->Cancelled()) {
        LogInfo("[TimeLapsePopup] The save of the time-lapse was cancelled.");
        statusText->SetText(CancelledText);
        return;
    }
    if (!done->Outcome()) {
        Fail("The time-lapse could not be made: " +
             (done->Error() ? done->Error()->substr(0, done->Error()->find('\n')) : done->Failure()));
        return;
    }
    const std::string name = exportingLevel + "-timelapse";
    // For the id "autumn_tree" the name is "autumn_tree-timelapse" and the description reads "A
    // time-lapse of Autumn tree".
    if (!NativePlugin::SaveImageToPhotos(done->Outcome()->path, name,
                                         "A time-lapse of " + Theme::DisplayName(exportingLevel))) {
        Fail("The time-lapse could not be saved: " + NativePlugin::LastError());
        return;
    }
    std::string where = NativePlugin::LastSavedPath();
    // Searching from position 0 tests for a prefix. The added slash keeps a home of "/home/a" from
    // matching "/home/ab/x".
    if (const char* home = std::getenv("HOME"); home && *home && where.rfind(std::string(home) + "/", 0) == 0)
        where = "~" + where.substr(std::strlen(home));
    // "in FOLDER as NAME": the line breaks between the two, never inside a long path.
    const size_t slash = where.rfind('/');
    // A path of "~/Pictures/tree.gif" reads "Saved the GIF in ~/Pictures as tree.gif". Without a
    // known path the text says "your pictures", and a path without a slash is shown whole.
    const std::string message =
        where.empty()                ? std::string(gif ? GifSavedPrefix : FramesSavedPrefix) + "your pictures"
        : slash == std::string::npos ? std::string(gif ? GifSavedPrefix : FramesSavedPrefix) + where
                                     : std::string(gif ? GifSavedPrefix : FramesSavedPrefix) +
                                           where.substr(0, slash) + " as " + where.substr(slash + 1);
    LogInfo("[TimeLapsePopup] " + message);
    statusText->SetText(message);
}

void TimeLapsePopup::OnHiding(bool cancelled) {
    Popup::OnHiding(cancelled);
    SetPlaying(false);
    // Closing cancels a save still running: it stops before its next frame and writes nothing.
    CancelSave();
    if (isLoading) {
        // Cleared first, so the request already counts as over when it is withdrawn. levelData
        // stays set after closing until the next OnShowing, so its id is still at hand here.
        isLoading = false;
        if (LoadManager::Exists() && levelData)
            LoadManager::Instance()->Cancel(levelData->Id(), loadId);
    }
}

} // namespace Cobaltine::Tintwork
