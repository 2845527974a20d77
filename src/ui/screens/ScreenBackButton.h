#pragma once
// A back button (on an object with a Button) that fades in whenever the player leaves the home
// screen and fades out on the way back. Only its alpha changes: it stays clickable while
// transparent. A click goes back one screen.
#include "ui/UIWidget.h"

namespace Cobaltine {

class ScreenBackButton : public UIWidget {
public:
    // Seconds of the fade; configured.
    float fadeDuration = 0.5f;

    void OnButtonClicked();
    void OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId);

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void FadeTo(float from, float to);

    uint64_t switchingToken = 0; // on the screen manager's OnSwitchingScreens; 0 for none
};

} // namespace Cobaltine
