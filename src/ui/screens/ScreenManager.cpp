/*
 * Carries out navigation between screens that already exist in the scene. The public steps and the
 * back key end in the private Show, which hides the current screen, shows the next one and
 * notifies the observers; its back flag decides whether the screen being left is pushed on the
 * back stack. The stack holds ids, not pointers, so each step back looks its screen up again.
 */
#include "ui/screens/ScreenManager.h"

#include "ads/MobileAdsManager.h"

#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/ui/Input.h"
#include "ui/popups/PopupManager.h"
#include "ui/screens/Screen.h"

namespace Cobaltine {

std::string ScreenManager::CurrentScreenId() const {
    return currentScreen ? currentScreen->Id() : std::string();
}

void ScreenManager::OnFirstFrame() {
    backStack.clear();
    for (Screen* screen : screens) {
        if (!screen)
            continue;
        // Active first, so the screen is created (its configuration applied) before Initialize.
        screen->Object().SetActive(true);
        screen->CG();
        screen->Initialize();
        screen->Hide(false, true);
        if (homePanel)
            homePanel->SetActive(true);
    }
    // No screen is current yet, so this first Show pushes nothing on the back stack and sends no
    // switching callback.
    Show(homeScreenId, false, true);
}

void ScreenManager::OnUpdate() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape))
        HandleBackKey();
}

void ScreenManager::HandleBackKey() {
    if (PopupManager::Exists())
        if (PopupManager* popups = PopupManager::Instance(); popups && popups->CloseActivePopup())
            return;
    if (CurrentScreenId() == homeScreenId) {
        if (quitApp)
            quitApp();
        else
            LogWarning(
                "[ScreenController] The back key on the home screen quits, but no quit is configured.");
        return;
    }
    Back();
}

Screen* ScreenManager::FindScreen(const std::string& screenId) const {
    for (Screen* screen : screens)
        if (screen && screen->Id() == screenId)
            return screen;
    return nullptr;
}

Screen* ScreenManager::GetScreenById(const std::string& screenId) const {
    Screen* screen = FindScreen(screenId);
    if (!screen)
        LogError("[ScreenTransitionController] No Screen exists with the id " + screenId);
    return screen;
}

void ScreenManager::Show(const std::string& screenId) {
    if (screenId == CurrentScreenId())
        return;
    Show(screenId, false, false);
}

void ScreenManager::Show(const std::string& screenId, bool back, bool immediate) {
    Screen* screen = GetScreenById(screenId);
    // Checked before anything is hidden or pushed, so an unknown id leaves the current screen in
    // place.
    if (!screen) {
        LogError("[ScreenController] Could not find screen with the given screenId: " + screenId);
        return;
    }
    if (currentScreen) {
        currentScreen->Hide(back, immediate);
        if (!back)
            backStack.push_back(currentScreen->Id());
        // Observers are called while currentScreen is still the screen being left; onShowingScreen
        // below comes after the change.
        onSwitchingScreens.Invoke(currentScreen->Id(), screenId);
    }
    screen->Show(back, immediate);
    currentScreen = screen;
    onShowingScreen.Invoke(screenId);
}

void ScreenManager::Back() {
    if (backStack.empty()) {
        LogWarning("[ScreenController] There is no screen on the back stack to go back to.");
        return;
    }
    // Copied, because pop_back destroys the string in the stack.
    const std::string id = backStack.back();
    backStack.pop_back();
    Show(id, true, false);
}

void ScreenManager::BackTo(const std::string& screenId) {
    // With the stack main, a, b, BackTo("main") erases b, then a, and Back pops main and shows it.
    // If an id occurs twice, the search stops at the topmost one. An id that is not found leaves
    // the stack empty before Home is called.
    for (int i = int(backStack.size()) - 1; i >= 0; --i) {
        if (backStack[size_t(i)] == screenId) {
            Back();
            return;
        }
        backStack.erase(backStack.begin() + i);
    }
    Home();
}

void ScreenManager::Home() {
    if (CurrentScreenId() == homeScreenId)
        return;
    Show(homeScreenId, true, false);
    ClearBackStack();
}

void ScreenManager::startcoloring() {
    StartRoutine(showinter());
    if (homePanel)
        homePanel->SetActive(false);
}

Engine::Routine ScreenManager::showinter() {
    co_await Engine::WaitForSeconds(0.4);
    // Looked up after the wait, since the ads manager may have gone in the meantime.
    if (MobileAdsManager::HasInstance())
        MobileAdsManager::Instance()->ShowInterstitialAd();
}

} // namespace Cobaltine
