/*
 * Links the two toggles to the sound manager: the first opening copies its state into them, and
 * later toggle changes are written back through the two handlers.
 */
#include "ui/settings/SettingsPopup.h"

#include "sound/SoundManager.h"
#include "ui/settings/ToggleSlider.h"

namespace Cobaltine {

void SettingsPopup::OnShowing(const PopupData& inData) {
    Popup::OnShowing(inData);
    // Later openings stop here, since subscribing again would run each handler more than once per
    // change.
    if (bound)
        return;
    bound = true;
    SoundManager* sounds = SoundManager::Instance();
    if (musicToggle) {
        // SetToggle invokes the value callback even for an unchanged value, so it has to come
        // before the subscription.
        if (sounds)
            musicToggle->SetToggle(sounds->IsMusicOn(), false);
        musicToggle->OnValueChanged().Add([this](bool on) { OnMusicValueChanged(on); });
    }
    if (soundToggle) {
        if (sounds)
            soundToggle->SetToggle(sounds->IsSoundEffectsOn(), false);
        soundToggle->OnValueChanged().Add([this](bool on) { OnSoundEffectsValueChanged(on); });
    }
}

void SettingsPopup::OnMusicValueChanged(bool isOn) {
    if (SoundManager* sounds = SoundManager::Instance())
        sounds->SetSoundTypeOnOff(SoundType::Music, isOn);
}

void SettingsPopup::OnSoundEffectsValueChanged(bool isOn) {
    if (SoundManager* sounds = SoundManager::Instance())
        sounds->SetSoundTypeOnOff(SoundType::SoundEffect, isOn);
}

} // namespace Cobaltine
