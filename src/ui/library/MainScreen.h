#pragma once
// The home screen (id "main"): a container of sub-screens (the library, My Works) with a row of
// navigation buttons at the bottom. The sub-screens are screens the main screen shows and hides
// itself (the screen manager only knows the main screen); moving to a tab further left plays the
// back direction of their swipes.
#include "ui/screens/Screen.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Cobaltine::Tintwork {

class MainScreenSubNavButton;

class MainScreen : public Screen {
public:
    static constexpr const char* ScreenId = "main";

    struct SubScreen {
        Screen* screen = nullptr;
        MainScreenSubNavButton* navButton = nullptr;
    };

    // --- configuration: left to right ---
    std::vector<SubScreen> subScreens;

    // The screen stretched over parent, with the navigation row; its sub-screens are added by the
    // caller under SubScreenArea() and listed in subScreens with their buttons (NavBar()).
    static MainScreen& Build(Engine::GameObject& parent);
    Engine::GameObject& SubScreenArea() const { return *subScreenArea; }
    Engine::GameObject& NavBar() const { return *navBar; }

    void Initialize() override;
    void OnShowing() override;
    void OnHiding() override;

    // Shows the first sub-screen whose id is subScreenId, unless it is current.
    void ShowSubScreen(const std::string& subScreenId);
    const SubScreen* CurrentSubScreen() const { return currentSubScreen; }

private:
    void ShowSubScreen(SubScreen& subScreen, bool immediate);

    SubScreen* currentSubScreen = nullptr;
    Engine::GameObject* subScreenArea = nullptr;
    Engine::GameObject* navBar = nullptr;
};

} // namespace Cobaltine::Tintwork
