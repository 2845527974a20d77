/*
 * Drives the back button's fade from the screen manager's switching callback and passes clicks on
 * to ScreenManager::Back. The subscription is made on the first frame and its token is kept so
 * that OnDestroy can remove it.
 */
#include "ui/screens/ScreenBackButton.h"

#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UIAnimation.h"
#include "ui/screens/ScreenManager.h"

namespace Cobaltine {

void ScreenBackButton::OnFirstFrame() {
    if (auto* button = Object().GetComponent<Engine::Button>())
        button->OnClick().Add([this] { OnButtonClicked(); });
    else
        LogError("[ScreenBackButton] " + Object().Name() + " has no Button to click.");
    // Starts transparent because the manager's first Show replaces no screen and so sends no
    // switching callback that could fade the button out.
    CG()->SetAlpha(0);
    if (ScreenManager* screens = ScreenManager::Instance())
        switchingToken = screens->OnSwitchingScreens().Add(
            [this](const std::string& from, const std::string& to) { OnSwitchingScreens(from, to); });
}

void ScreenBackButton::OnDestroy() {
    // The manager may be gone before this button, so its existence is checked before the token is
    // used.
    if (switchingToken && ScreenManager::Exists())
        ScreenManager::Instance()->OnSwitchingScreens().Remove(switchingToken);
    switchingToken = 0;
}

void ScreenBackButton::OnButtonClicked() {
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->Back();
}

void ScreenBackButton::OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId) {
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens)
        return;
    // A switch between two screens that are both not home matches neither branch and leaves the
    // alpha as it is.
    if (toScreenId == screens->HomeScreenId())
        FadeTo(1, 0);
    else if (fromScreenId == screens->HomeScreenId())
        FadeTo(0, 1);
}

void ScreenBackButton::FadeTo(float from, float to) {
    UIAnimation* tween = UIAnimation::Alpha(CG(), from, to, fadeDuration);
    if (!tween)
        return;
    tween->style = UIAnimation::Style::EaseOut;
    tween->startOnFirstFrame = true;
    tween->Play();
}

} // namespace Cobaltine
