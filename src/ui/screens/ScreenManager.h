#pragma once
// The screens of the app and the way between them. Exactly one screen is current at a time;
// popups lie above it (PopupManager). Every screen exists from the start: before the manager's
// first frame each configured screen is initialised and hidden, and the home screen is shown.
//
// Navigation: Show(id) is a forward step (the screen being left is pushed on the back stack),
// Back() pops the top of the stack and shows it as a back step (swipes reversed), BackTo(id) unwinds
// the stack down to id, Home() shows the home screen and empties the stack.
//
// The back key (Escape on the desktop, the Android back key) is checked every frame: it closes
// the top popup if one is open (even one that refuses to be closed by it: nothing else happens
// then), else quits on the home screen, else goes back. Quitting goes through quitApp, which the
// composition root sets (the platform's quit); the save runs when the scene ends, as for every
// other way of quitting. The window's close button does not pass through here: it always quits.
//
// Unknown ids are logged ("[ScreenController] Could not find screen with the given screenId: ")
// and change nothing. Main thread only.
#include "common/Callback.h"
#include "common/components/SingletonComponent.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Cobaltine {

class Screen;

class ScreenManager : public SingletonComponent<ScreenManager> {
public:
    // --- configuration (before creation) ---
    std::string homeScreenId = "main";
    // Observers: the screens live in the scene, which owns them.
    std::vector<Screen*> screens;
    // Made visible at start-up and hidden by startcoloring(); may be none.
    Engine::GameObject* homePanel = nullptr;
    // What the back key on the home screen does; none logs a warning instead.
    std::function<void()> quitApp;

    const std::string& HomeScreenId() const { return homeScreenId; }
    // The current screen's id; empty before start-up.
    std::string CurrentScreenId() const;
    Screen* CurrentScreen() const { return currentScreen; }
    // Ids to return to, the top last.
    const std::vector<std::string>& BackStack() const { return backStack; }

    // A forward step to screenId; nothing when it is already current.
    void Show(const std::string& screenId);
    // Back to the screen on top of the back stack; a warning when the stack is empty.
    void Back();
    // Unwinds the back stack down to screenId and shows it; home when it is not on the stack.
    void BackTo(const std::string& screenId);
    // To the home screen, emptying the back stack; nothing on the home screen.
    void Home();
    // Hides the home panel (the ad placements add an interstitial request in front).
    // Hides the home panel; 0.4 seconds later an interstitial is requested.
    void startcoloring();
    // The routine of that interstitial request (created, not started).
    Engine::Routine showinter();

    // The back key's action (what a press of Escape does this frame); public for the script runner
    // and tests.
    void HandleBackKey();

    // (fromScreenId, toScreenId) whenever a current screen is replaced.
    Callback<std::string, std::string>& OnSwitchingScreens() { return onSwitchingScreens; }
    // (screenId) after any screen has been shown.
    Callback<std::string>& OnShowingScreen() { return onShowingScreen; }

    // The configured screen with that id, or none.
    Screen* FindScreen(const std::string& screenId) const;

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    void Show(const std::string& screenId, bool back, bool immediate);
    void ClearBackStack() { backStack.clear(); }
    // Logs "[ScreenTransitionController] No Screen exists with the id " when there is none.
    Screen* GetScreenById(const std::string& screenId) const;

    std::vector<std::string> backStack;
    Screen* currentScreen = nullptr;
    Callback<std::string, std::string> onSwitchingScreens;
    Callback<std::string> onShowingScreen;
};

} // namespace Cobaltine
