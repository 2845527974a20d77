/*
 * Turns the picture's sweep events into calls of colourPixel. OnCreate hooks the events, Apply
 * sets up the surface for the current setting, and during a sweep OnPixelSwept filters the pixels
 * by the colour and region that OnSweepStarted reset.
 */
#include "ui/game/TouchColouring.h"

#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "picture/PictureArea.h"
#include "picture/PictureScrollArea.h"
#include "ui/game/ColorList.h"

namespace Cobaltine::Tintwork {

bool TouchColouring::IsOn() {
    return GameSettings::IsOn(Setting::ColourByTouch);
}

void TouchColouring::OnCreate() {
    if (!pictureArea || !surface || !colorList)
        return;
    // Read before the first Apply, which may overwrite the surface's delay with LongPressSeconds.
    offDelay = surface->DelayTillDrag();
    configured = true;
    pictureArea->OnSweepStarted.Add([this] { OnSweepStarted(); });
    pictureArea->OnPixelSwept.Add([this](int x, int y) { OnPixelSwept(x, y); });
    pictureArea->OnSweepEnded.Add([this] { sweepColour = -1; });
    Apply();
}

void TouchColouring::OnFirstFrame() {
    // The settings read their saved section when they are created, which may be after this screen.
    if (configured && GameSettings::Exists())
        settingsToken = GameSettings::Instance()->OnChanged().Add([this](Setting setting, int) {
            if (setting == Setting::ColourByTouch)
                Apply();
        });
    // Applied again because the setting may have a different value now than in OnCreate.
    Apply();
}

void TouchColouring::OnDestroy() {
    if (settingsToken && GameSettings::Exists())
        GameSettings::Instance()->OnChanged().Remove(settingsToken);
    settingsToken = 0;
}

void TouchColouring::Apply() {
    if (!configured)
        return;
    const bool on = IsOn();
    surface->SetSweepOnLongPress(on);
    surface->SetDelayTillDrag(on ? LongPressSeconds : offDelay);
}

void TouchColouring::OnSweepStarted() {
    // With the setting off, -1 makes OnPixelSwept ignore the whole sweep.
    sweepColour = IsOn() ? colorList->SelectedColorIndex() : -1;
    lastRegion = -1;
    sweepRegionCount = 0;
}

void TouchColouring::OnPixelSwept(int x, int y) {
    if (sweepColour < 0 || sweepColour != colorList->SelectedColorIndex() || !colourPixel)
        return;
    GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    LevelData* level = game ? game->ActiveLevelData() : nullptr;
    if (!level || !level->LevelFileData())
        return;
    const Region* region = game->GetRegionAt(x, y);
    if (!region || region->id == lastRegion)
        return; // an outline, or still the region the last pixel was in
    // Stored before the checks below, so a region that is turned down is not examined again at
    // each pixel. An outline does not reset it: passing from region 5 over a line back into 5 is
    // still one pass.
    lastRegion = region->id;
    if (region->colorIndex != sweepColour || level->LevelSaveData()->coloredRegions.Contains(region->id))
        return;
    ++sweepRegionCount;
    colourPixel(x, y);
}

} // namespace Cobaltine::Tintwork
