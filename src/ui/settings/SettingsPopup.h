#pragma once
// The settings dialog: two switches, music and sound effects, bound to the sound manager's switches
// (which the save file keeps). The first time the popup opens, the toggles are set from the sound
// manager without animation and only then subscribed, so opening it never switches a sound; from
// then on the toggles are the place where the switches change, so the two stay in step.
#include "ui/popups/Popup.h"

namespace Cobaltine {

class ToggleSlider;

class SettingsPopup : public Popup {
public:
    // Configured; observers of toggles inside the popup.
    ToggleSlider* musicToggle = nullptr;
    ToggleSlider* soundToggle = nullptr;

    void OnShowing(const PopupData& inData) override;

private:
    void OnMusicValueChanged(bool isOn);
    void OnSoundEffectsValueChanged(bool isOn);

    bool bound = false;
};

} // namespace Cobaltine
