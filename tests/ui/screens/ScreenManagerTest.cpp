/*
 * Drives navigation between the screens "main", "b" and "c" of a FrameworkScene, with "main" as
 * home. The manager's Show, Back, BackTo and Home change the current screen and the back stack in
 * the same call, while the swipes or fades they start need frames to finish. Tests therefore check
 * ids and the stack at once, and positions and alphas after some time has passed. The back key
 * goes to an open popup first, then to the back stack, and quits on the home screen. The last test
 * ties the back button's fade to the same navigation.
 */
#include "ui/UIFrameworkScene.h"

#include "common/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/screens/ScreenBackButton.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Cobaltine;
using Engine::CanvasGroup;
using UITest::FrameworkScene;

namespace {

// Puts a list into one string so it can be compared with a table entry: {"main", "b"} becomes
// "main,b", and an empty list becomes "".
std::string Join(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v)
        out += (out.empty() ? "" : ",") + s;
    return out;
}

// Runs "show X", "back", "backto X", "home", "key" steps, letting every transition finish.
void RunSteps(FrameworkScene& f, const std::string& steps) {
    std::istringstream in(steps);
    for (std::string op; in >> op;) {
        std::string arg;
        // Only these two steps are followed by a screen id; reading one for the others would
        // swallow the next step.
        if (op == "show" || op == "backto")
            in >> arg;
        if (op == "show")
            f.manager->Show(arg);
        else if (op == "back")
            f.manager->Back();
        else if (op == "backto")
            f.manager->BackTo(arg);
        else if (op == "home")
            f.manager->Home();
        else if (op == "key")
            f.BackKey();
        else
            FAIL() << "unknown op " << op;
        // 0.6 s outlasts the fixture's 0.5 s transition, so a step never starts while the previous
        // one is still moving.
        f.Seconds(0.6);
    }
}

} // namespace

TEST(ScreenManager, StartsOnTheHomeScreenWithEveryOtherScreenHiddenButActive) {
    FrameworkScene f;
    f.Frame();
    EXPECT_EQ(f.manager->CurrentScreenId(), "main");
    EXPECT_TRUE(f.manager->BackStack().empty());
    // Hidden screens stay active objects and are kept out of sight and out of reach by their
    // CanvasGroup alone, so all three of its values must agree with whether the screen is home.
    for (auto* s : f.screens) {
        EXPECT_EQ(s->initialized, 1) << s->Id();
        EXPECT_TRUE(s->Object().ActiveSelf()) << s->Id();
        const bool home = s->Id() == "main";
        EXPECT_FLOAT_EQ(s->CG()->Alpha(), home ? 1 : 0) << s->Id();
        EXPECT_EQ(s->CG()->Interactable(), home) << s->Id();
        EXPECT_EQ(s->CG()->BlocksRaycasts(), home) << s->Id();
    }
}

// One row of the navigation table. The stack is written oldest first and doesn't include the
// current screen.
struct NavigationCase {
    const char* steps;
    const char* current;
    const char* stack;
    int quits;
    const char* warning; // logged once, or ""
};

TEST(ScreenManager, BackStackAndBackKeyTable) {
    // For "show b show c backto b" the stack grows to main,b with c current; going back to b pops
    // it and leaves main. Showing main as an ordinary screen differs from Home: it pushes b and
    // keeps the stack, so "show b show main" ends with main,b.
    const NavigationCase cases[] = {
        {"show b show c", "c", "main,b", 0, ""},
        {"show b show c back back", "main", "", 0, ""},
        {"show b show c back back back", "main", "", 0,
         "[ScreenController] There is no screen on the back stack to go back to."},
        {"show b show b", "b", "main", 0, ""},                 // the current screen again: nothing
        {"show b show c backto main", "main", "", 0, ""},      // b dropped, main popped
        {"show b show c backto b", "b", "main", 0, ""},        // only the top popped
        {"show b show c backto elsewhere", "main", "", 0, ""}, // not on the stack: home
        {"show b show main home", "main", "main,b", 0, ""},    // home on home keeps the stack
        {"show b show c home", "main", "", 0, ""},             // home empties the stack
        {"key", "main", "", 1, ""},                            // home, empty stack: quits
        {"show b show main key", "main", "main,b", 1, ""},     // home quits even with a stack
        {"show b key", "main", "", 0, ""},                     // elsewhere: back
        {"show b show c key key", "main", "", 0, ""},
        {"show b home key", "main", "", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        FrameworkScene f;
        f.Frame();
        // Capturing starts after the first frame, so warnings from the start-up don't count
        // towards a row.
        LogCapture log;
        RunSteps(f, c.steps);
        EXPECT_EQ(f.manager->CurrentScreenId(), c.current);
        EXPECT_EQ(Join(f.manager->BackStack()), c.stack);
        EXPECT_EQ(f.quits, c.quits);
        const auto warnings = log.Texts(LogLevel::Warning);
        if (*c.warning)
            EXPECT_EQ(Join(warnings), c.warning);
        else
            EXPECT_TRUE(warnings.empty()) << Join(warnings);
        // Exactly the current screen is visible once transitions are over.
        for (auto* s : f.screens)
            EXPECT_FLOAT_EQ(s->CG()->Alpha(), s->Id() == c.current ? 1 : 0) << s->Id();
    }
}

TEST(ScreenManager, ShowingTheCurrentScreenRaisesNothing) {
    FrameworkScene f;
    f.Frame();
    int switching = 0, showing = 0;
    f.manager->OnSwitchingScreens().Add([&](std::string, std::string) { ++switching; });
    f.manager->OnShowingScreen().Add([&](std::string) { ++showing; });
    // The first frame may already have written to the journal, so it is emptied to leave just what
    // the calls below add.
    f.journal.clear();
    f.manager->Show("main");
    EXPECT_EQ(switching, 0);
    EXPECT_EQ(showing, 0);
    EXPECT_TRUE(f.journal.empty());
    f.manager->Show("b");
    EXPECT_EQ(switching, 1);
    EXPECT_EQ(showing, 1);
    // The old screen is told to hide before the new one is told to show.
    EXPECT_EQ(Join(f.journal), "hide main,show b");
}

TEST(ScreenManager, AnUnknownIdLogsBothMessagesAndChangesNothing) {
    FrameworkScene f;
    f.Frame();
    f.manager->Show("b");
    int calls = 0;
    f.manager->OnSwitchingScreens().Add([&](std::string, std::string) { ++calls; });
    f.manager->OnShowingScreen().Add([&](std::string) { ++calls; });
    LogCapture log;
    f.manager->Show("nowhere");
    // Two layers report the same failure, the transition controller first. The order matters here
    // because the texts are joined before they are compared.
    EXPECT_EQ(Join(log.Texts(LogLevel::Error)),
              "[ScreenTransitionController] No Screen exists with the id nowhere,"
              "[ScreenController] Could not find screen with the given screenId: nowhere");
    EXPECT_EQ(f.manager->CurrentScreenId(), "b");
    // "b" must not have been pushed: the id has to be found before the stack is touched.
    EXPECT_EQ(Join(f.manager->BackStack()), "main");
    EXPECT_EQ(calls, 0);
}

// x of a screen's rect after `frames` frames of a 0.5 s linear swipe.
TEST(ScreenManager, ForwardSwipesEnterFromTheRightAndBackReversesThem) {
    FrameworkScene f;
    f.Frame();
    auto x = [&](const char* id) {
        return UITest::UIScene::Rt(f.ScreenById(id).Object()).AnchoredPosition().x;
    };
    // The width of the test screen, and so the distance a swipe covers.
    const float w = 1000;
    f.manager->Show("b");
    // Without this, the entering screen would be seen at its resting place for one frame before it
    // jumps to the right edge.
    EXPECT_FLOAT_EQ(x("b"), w); // the first value is applied at once
    EXPECT_FLOAT_EQ(x("main"), 0);
    // Half of the 0.5 s linear swipe, so both screens are half a width from the centre, 500 units
    // to either side.
    f.Seconds(0.25);
    EXPECT_NEAR(x("b"), w / 2, 1);                          // entering from the right
    EXPECT_NEAR(x("main"), -w / 2, 1);                      // leaving to the left
    EXPECT_FLOAT_EQ(f.ScreenById("main").CG()->Alpha(), 1); // still visible while it leaves
    f.Seconds(0.3);
    EXPECT_FLOAT_EQ(x("b"), 0);
    EXPECT_FLOAT_EQ(f.ScreenById("main").CG()->Alpha(), 0);

    f.manager->Back();
    f.Seconds(0.25);
    // Main returns along the path it left by, from -1000 to 0, so half way it is at -500 again.
    EXPECT_NEAR(x("main"), -w / 2, 1); // entering from the left
    EXPECT_NEAR(x("b"), w / 2, 1);     // leaving to the right
    f.Seconds(0.3);
    EXPECT_FLOAT_EQ(x("main"), 0);
    EXPECT_FLOAT_EQ(f.ScreenById("b").CG()->Alpha(), 0);
    EXPECT_FALSE(f.ScreenById("b").CG()->Interactable());
}

// The two alphas add up to about 1 at half time, which shows that both fades start together and
// not one after the other.
TEST(ScreenManager, FadesCrossBothWays) {
    FrameworkScene f(0.5f, TransitionInfo::Type::Fade);
    f.Frame();
    f.manager->Show("b");
    f.Seconds(0.25);
    EXPECT_NEAR(f.ScreenById("b").CG()->Alpha(), 0.5f, 0.02f);
    EXPECT_NEAR(f.ScreenById("main").CG()->Alpha(), 0.5f, 0.02f);
    f.Seconds(0.3);
    EXPECT_FLOAT_EQ(f.ScreenById("b").CG()->Alpha(), 1);
    EXPECT_FLOAT_EQ(f.ScreenById("main").CG()->Alpha(), 0);
    EXPECT_FALSE(f.ScreenById("main").CG()->BlocksRaycasts());
}

TEST(ScreenManager, AnImmediateHideEndsInvisibleInTheSameCall) {
    FrameworkScene f;
    f.Frame();
    auto& b = f.ScreenById("b");
    // The swipe started here is still at its first frame when the immediate hide comes, so the
    // hide also has to override a running transition.
    b.Show(false, false);
    b.Hide(false, true);
    EXPECT_FLOAT_EQ(b.CG()->Alpha(), 0);
    EXPECT_FALSE(b.CG()->Interactable());
    // The immediate show must also put the position back to 0, since the interrupted swipe had
    // left the screen off to one side.
    b.Show(false, true);
    EXPECT_FLOAT_EQ(b.CG()->Alpha(), 1);
    EXPECT_FLOAT_EQ(UITest::UIScene::Rt(b.Object()).AnchoredPosition().x, 0);
}

// Main's leaving swipe would make it invisible at its end. Once main is shown again that pending
// end must no longer apply, or the current screen would disappear when the old 0.5 s are up.
TEST(ScreenManager, AScreenShownAgainBeforeItsHideFinishedStaysVisible) {
    FrameworkScene f;
    f.Frame();
    f.manager->Show("b");
    f.Seconds(0.25);
    f.manager->Back(); // main comes back while its leaving swipe is half done
    // A full second is well past the end of both the interrupted swipe and the new one, so a late
    // effect of either would show.
    f.Seconds(1);
    EXPECT_FLOAT_EQ(f.ScreenById("main").CG()->Alpha(), 1);
    EXPECT_TRUE(f.ScreenById("main").CG()->Interactable());
    EXPECT_FLOAT_EQ(UITest::UIScene::Rt(f.ScreenById("main").Object()).AnchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(f.ScreenById("b").CG()->Alpha(), 0);
    // Repeated transitions never stack tweens on a screen.
    EXPECT_LE(f.ScreenById("main").Object().GetComponents<UIAnimation>().size(), 1u);
}

TEST(ScreenManager, TheBackKeyClosesAPopupBeforeAnyScreenChanges) {
    FrameworkScene f;
    auto& popup = f.AddPopup("dialog");
    auto& stubborn = f.AddPopup("stubborn", false);
    f.Frame();
    f.manager->Show("b");
    f.Seconds(0.6);

    f.popups->Show("dialog");
    f.BackKey();
    EXPECT_EQ(f.manager->CurrentScreenId(), "b");
    EXPECT_TRUE(f.popups->ActivePopups().empty());
    // The popup is still fading out, yet it no longer counts as open.
    EXPECT_EQ(popup.GetState(), Popup::State::Hidding);

    f.popups->Show("stubborn");
    // Pressed twice, because a popup that refuses to close must hold back every press and not just
    // the first. A press that got through would change "b" to "main".
    f.BackKey();
    f.BackKey();
    EXPECT_EQ(f.manager->CurrentScreenId(), "b"); // no navigation while it is open
    EXPECT_EQ(f.popups->TopPopup(), &stubborn);
    EXPECT_EQ(f.quits, 0);
}

TEST(ScreenManager, StartColoringHidesTheHomePanel) {
    FrameworkScene f;
    auto& panel = f.Box(f.Root(), "home_panel", {100, 100});
    // The panel starts inactive, so the check after the first frame proves that the manager
    // switched it on.
    panel.SetActive(false);
    f.manager->homePanel = &panel;
    f.Frame();
    EXPECT_TRUE(panel.ActiveSelf());
    f.manager->startcoloring();
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST(ScreenBackButton, FadesInWhenLeavingHomeAndOutOnReturnAndGoesBack) {
    FrameworkScene f;
    auto& o = f.Panel(f.Root(), "back_button", {80, 80}, {-400, 900});
    auto& button = o.AddComponent<Engine::Button>();
    // The fade duration is set while the component is added, so it is in place before the first
    // frame.
    auto& back = o.AddConfigured<ScreenBackButton>([](ScreenBackButton& b) { b.fadeDuration = 0.5f; });
    f.Frame();
    EXPECT_FLOAT_EQ(back.CG()->Alpha(), 0);
    f.manager->Show("b");
    f.Seconds(0.25);
    EXPECT_GT(back.CG()->Alpha(), 0.5f); // EaseOut: past half way at half time
    EXPECT_LT(back.CG()->Alpha(), 1);
    f.Seconds(0.3);
    EXPECT_FLOAT_EQ(back.CG()->Alpha(), 1);
    // The button fades only when a switch starts or ends at home, so going from b to c must leave
    // its alpha at 1.
    f.manager->Show("c"); // neither end is home: no fade
    f.Seconds(0.6);
    EXPECT_FLOAT_EQ(back.CG()->Alpha(), 1);
    button.Press();
    EXPECT_EQ(f.manager->CurrentScreenId(), "b");
    // This press comes with no frame after the previous one, while the swipe from c to b is still
    // running. Navigation doesn't wait for transitions, so the stack still leads on to main.
    button.Press();
    f.Seconds(0.6);
    EXPECT_EQ(f.manager->CurrentScreenId(), "main");
    EXPECT_FLOAT_EQ(back.CG()->Alpha(), 0);
    EXPECT_TRUE(back.CG()->Interactable()); // clickable while transparent
}
