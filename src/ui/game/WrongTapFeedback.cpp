/*
 * Decides whether a tap that coloured nothing hit an uncoloured region of another colour, and if
 * so sets off the shake, sound and vibration, each under its own condition.
 */
#include "ui/game/WrongTapFeedback.h"

#include "engine/sdl/Device.h"
#include "game/GameSettings.h"
#include "levels/LevelData.h"
#include "picture/NumberShake.h"
#include "sound/SoundManager.h"

namespace Cobaltine::Tintwork {

bool WrongTapFeedback::IsWrongTap(LevelData& level, const Region* region, int selectedColor) {
    return region && region->colorIndex >= 0 && region->colorIndex != selectedColor &&
           !level.LevelSaveData()->coloredRegions.Contains(region->id);
}

// True means the tap qualified, even if there was no shaker or sound manager to act on it.
bool WrongTapFeedback::OnTapColouredNothing(LevelData& level, const Region* region, int selectedColor) {
    if (!GameSettings::IsOn(Setting::WrongTapFeedback) || !IsWrongTap(level, region, selectedColor))
        return false;
    if (shake)
        shake->Shake(region->id);
    if (SoundManager::Exists())
        SoundManager::Instance()->Play(SoundId);
    if (GameSettings::IsOn(Setting::Vibration))
        Engine::Device::Vibrate(VibrationMilliseconds);
    return true;
}

} // namespace Cobaltine::Tintwork
