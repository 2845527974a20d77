/*
 * Builds the main screen and switches between its sub-screens. Build makes the layers and the
 * bottom bar; once the caller has filled subScreens, Initialize prepares each entry, wires its
 * button and shows the first. Both a tap and an outside call go through ShowSubScreen by id, which
 * ends in the private overload that hides the old sub-screen and shows the new one.
 * currentSubScreen points into the vector, so subScreens must not be changed after Initialize.
 */
#include "ui/library/MainScreen.h"

#include "engine/GameObject.h"
#include "engine/gfx/UIImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "ui/library/MainScreenSubNavButton.h"
#include "ui/theme/Theme.h"
#include "ui/theme/UiFactory.h"

namespace Cobaltine::Tintwork {
using namespace UiFactory;

MainScreen& MainScreen::Build(Engine::GameObject& parent) {
    Engine::GameObject& root = Layer(parent, "main_screen");
    auto& screen = root.AddConfigured<MainScreen>([](MainScreen& s) {
        s.id = ScreenId;
        s.showTransition.animate = true;
        s.showTransition.animationType = TransitionInfo::Type::Fade;
        s.showTransition.animationDuration = Theme::ScreenFade;
        s.hideTransition = s.showTransition;
    });
    screen.subScreenArea = &Layer(root, "sub_screens");
    // The lower inset keeps the sub-screens above the bar, which is anchored to the bottom edge
    // with the same height.
    Stretch(*screen.subScreenArea, {0, Theme::NavBarHeight}, {0, 0});
    Engine::GameObject& bar = Engine::UIObject::Create("nav_bar", root);
    Engine::RectTransform& barRect = Engine::UIObject::RectOf(bar);
    barRect.SetAnchors({0, 0}, {1, 0});
    barRect.SetPivot({0.5f, 0});
    barRect.SetSizeDelta({0, Theme::NavBarHeight});
    bar.AddComponent<Engine::UIImage>().SetColor(Theme::Colors::Surface());
    screen.navBar = &bar;
    return screen;
}

void MainScreen::Initialize() {
    // Without this return, subScreens[0] below would be read from an empty vector.
    if (subScreens.empty())
        return;
    for (SubScreen& s : subScreens) {
        s.screen->Initialize();
        s.screen->Object().SetActive(true);
        // Hidden at once, so that only the first entry is visible when the loop is done.
        s.screen->Hide(false, true);
        if (s.navButton) {
            s.navButton->SetSelected(false);
            const std::string subId = s.screen->Id();
            // The handler holds a copy of the id and looks the sub-screen up at each tap; a tap on
            // the current tab changes nothing.
            if (Engine::Button* b = s.navButton->GetButton())
                b->OnClick().Add([this, subId] { ShowSubScreen(subId); });
        }
    }
    ShowSubScreen(subScreens[0], true);
}

void MainScreen::ShowSubScreen(const std::string& subScreenId) {
    for (SubScreen& s : subScreens)
        if (s.screen->Id() == subScreenId) {
            if (&s != currentSubScreen)
                ShowSubScreen(s, false);
            return;
        }
}

void MainScreen::ShowSubScreen(SubScreen& next, bool immediate) {
    bool back = true;
    if (currentSubScreen) {
        // Compares positions in the vector: from index 1 to index 0 is back, from 0 to 1 is not.
        // With no current sub-screen, back stays true.
        back = currentSubScreen - subScreens.data() > &next - subScreens.data();
        currentSubScreen->screen->Hide(back, immediate);
        if (currentSubScreen->navButton)
            currentSubScreen->navButton->SetSelected(false);
    }
    next.screen->Show(back, immediate);
    if (next.navButton)
        next.navButton->SetSelected(true);
    currentSubScreen = &next;
}

void MainScreen::OnShowing() {
    if (currentSubScreen)
        currentSubScreen->screen->OnShowing();
}

void MainScreen::OnHiding() {
    if (currentSubScreen)
        currentSubScreen->screen->OnHiding();
}

} // namespace Cobaltine::Tintwork
