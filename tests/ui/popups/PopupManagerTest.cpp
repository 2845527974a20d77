/*
 * Drives popups through a FrameworkScene, the fixture that supplies the manager, the clock, the
 * back key and taps. A test registers popups, runs one frame, opens them by id through the
 * manager, then closes them directly or through the manager and checks state, alpha, the open list
 * and the closed callback. Closing is the part with a strict order: the callback runs first, then
 * the popup leaves the list, and the fade out goes on after the call has returned. State is
 * therefore checked once straight after a close and again about 0.3 s later.
 */
#include "ui/UIFrameworkScene.h"

#include "common/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

using namespace Cobaltine;
using UITest::FrameworkScene;

namespace {
// Records what a closed callback received. The handler captures this, so a Closed must stay in
// place for as long as a popup may still call it. Counting the calls, not just noting that one
// came, is what exposes a callback that runs twice.
struct Closed {
    int calls = 0;
    bool cancelled = false;
    PopupData outData;
    PopupClosed Handler() {
        return [this](bool c, const PopupData& out) {
            ++calls;
            cancelled = c;
            outData = out;
        };
    }
};

// Remembers what it was opened with.
struct InputPopup : Popup {
    PopupData received;
    int hidings = 0;
    void OnShowing(const PopupData& inData) override { received = inData; }
    // The base version still has to run, since this override only adds a count to the normal
    // hiding.
    void OnHiding(bool cancelled) override {
        ++hidings;
        Popup::OnHiding(cancelled);
    }
};
} // namespace

TEST(PopupManager, RegisteredPopupsStartHiddenAndInactive) {
    FrameworkScene f;
    auto& p = f.AddPopup("dialog");
    EXPECT_EQ(p.GetState(), Popup::State::Hidden);
    EXPECT_FALSE(p.Object().ActiveSelf());
    EXPECT_FLOAT_EQ(p.CG()->Alpha(), 0);
}

// Each way of closing gets its own scene, so no state carries over from one case to the next. The
// back key and Hide(true) report a cancel with no data, while HideWithAction reports no cancel and
// hands over its action.
TEST(PopupManager, ClosingReportsTheReasonAndTheAction) {
    struct Case {
        const char* name;
        void (*close)(FrameworkScene&, Popup&);
        bool cancelled;
        const char* action;
    };
    const Case cases[] = {
        {"back key", [](FrameworkScene& f, Popup&) { f.BackKey(); }, true, ""},
        {"close button", [](FrameworkScene&, Popup& p) { p.Hide(true); }, true, ""},
        {"action button", [](FrameworkScene&, Popup& p) { p.HideWithAction("play"); }, false, "play"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameworkScene f;
        auto& p = f.AddPopup("dialog");
        f.Frame();
        Closed closed;
        f.popups->Show("dialog", {}, closed.Handler());
        // 0.3 s outlasts the 0.2 s opening animation, so the popup is fully shown before it is
        // closed.
        f.Seconds(0.3);
        EXPECT_EQ(p.GetState(), Popup::State::Shown);
        c.close(f, p);
        EXPECT_EQ(closed.calls, 1);
        EXPECT_EQ(closed.cancelled, c.cancelled);
        // An empty action in the table means that no out data is expected at all, rather than one
        // empty string: "play" gives a size of 1, "" gives 0.
        EXPECT_EQ(closed.outData.size(), *c.action ? 1u : 0u);
        EXPECT_EQ(PopupAction(closed.outData), c.action);
        f.Seconds(0.3);
        EXPECT_EQ(p.GetState(), Popup::State::Hidden);
        EXPECT_FALSE(p.Object().ActiveSelf());
        p.Hide(true); // hidden: no second call
        EXPECT_EQ(closed.calls, 1);
    }
}

TEST(PopupManager, TheCallbackRunsBeforeTheFadeAndBeforeThePopupLeavesTheList) {
    FrameworkScene f;
    auto& p = f.AddPopup("dialog");
    f.Frame();
    // The start values -1 and 0 differ from the expected 1 and 1, so a callback that never ran
    // fails the checks below.
    float alphaInCallback = -1;
    size_t openInCallback = 0;
    f.popups->Show("dialog", {}, [&](bool, const PopupData&) {
        alphaInCallback = p.CG()->Alpha();
        openInCallback = f.popups->ActivePopups().size();
    });
    f.Seconds(0.3);
    p.HideWithAction("ok");
    EXPECT_FLOAT_EQ(alphaInCallback, 1);
    EXPECT_EQ(openInCallback, 1u);
    // No time has passed since HideWithAction, so the popup leaves the list within that call and
    // not at the end of its fade.
    EXPECT_TRUE(f.popups->ActivePopups().empty());
}

TEST(PopupManager, FadeAndZoomShowAndAlwaysFadeOut) {
    for (auto type : {Popup::AnimType::Fade, Popup::AnimType::Zoom}) {
        SCOPED_TRACE(type == Popup::AnimType::Fade ? "fade" : "zoom");
        FrameworkScene f;
        auto& p = f.AddPopup("dialog");
        p.animType = type;
        // A straight curve replaces the overshooting default, which makes the scale equal to the
        // share of time gone: 0.1 s of 0.2 s gives 0.5.
        p.animCurve = AnimationCurve::Linear(0, 0, 1, 1);
        f.Frame();
        auto& panel = *p.animContainer;
        f.popups->Show("dialog");
        EXPECT_EQ(p.GetState(), Popup::State::Showing);
        f.Seconds(0.1); // half of 0.2 s
        const float scale = panel.LocalScale().x;
        if (type == Popup::AnimType::Zoom) {
            EXPECT_NEAR(scale, 0.5f, 0.05f);
            EXPECT_NEAR(panel.LocalScale().y, 0.5f, 0.05f);
            // A cubic ease out at half time gives 1 - 0.5 * 0.5 * 0.5 = 0.875. The tolerance
            // leaves room for the frame steps not landing exactly on 0.1 s.
            EXPECT_NEAR(p.CG()->Alpha(), 0.875f, 0.05f); // EaseOut
        } else {
            EXPECT_FLOAT_EQ(scale, 1);
            EXPECT_NEAR(p.CG()->Alpha(), 0.5f, 0.05f); // linear
        }
        // 0.1 + 0.15 = 0.25 s is past the 0.2 s duration, so the end values must be exact.
        f.Seconds(0.15);
        EXPECT_EQ(p.GetState(), Popup::State::Shown);
        EXPECT_FLOAT_EQ(panel.LocalScale().x, 1);
        p.Hide(true);
        f.Seconds(0.1);
        // The same ease run downwards: 1 - 0.875 = 0.125 at half time.
        EXPECT_NEAR(p.CG()->Alpha(), 0.125f, 0.05f); // EaseOut from 1 to 0
        EXPECT_FLOAT_EQ(panel.LocalScale().x, 1);    // no zoom out
    }
}

TEST(PopupManager, HidingDuringTheZoomStopsItWhereItIsAndFadesFromOne) {
    FrameworkScene f;
    auto& p = f.AddPopup("dialog");
    p.animType = Popup::AnimType::Zoom;
    p.animCurve = AnimationCurve::Linear(0, 0, 1, 1);
    f.Frame();
    f.popups->Show("dialog");
    f.Seconds(0.1);
    const float scale = p.animContainer->LocalScale().x;
    // These bounds make sure the zoom really is under way. At 0 or 1 the later check for an
    // unchanged scale would prove nothing.
    ASSERT_GT(scale, 0.2f);
    ASSERT_LT(scale, 0.8f);
    p.Hide(true);
    // The alpha was still rising when Hide came. It jumps to 1 at once, so the fade out has the
    // same start however early the popup is closed.
    EXPECT_FLOAT_EQ(p.CG()->Alpha(), 1);
    f.Seconds(0.3);
    EXPECT_FLOAT_EQ(p.animContainer->LocalScale().x, scale);
    EXPECT_EQ(p.GetState(), Popup::State::Hidden);
}

TEST(PopupManager, TheDefaultZoomCurveOvershootsAndSettles) {
    const AnimationCurve c = Popup::DefaultZoomCurve();
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
    // Above 1 at 70% of the time means the panel grows past its full size before it settles at
    // exactly 1.
    EXPECT_GT(c.Evaluate(0.7f), 1.05f);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 1);
}

TEST(PopupManager, TheBackKeyClosesOnlyTheTopPopupAndAStubbornTopStopsIt) {
    FrameworkScene f;
    auto& lower = f.AddPopup("lower");
    auto& upper = f.AddPopup("upper");
    auto& stubborn = f.AddPopup("stubborn", false);
    f.Frame();
    f.popups->Show("lower");
    f.popups->Show("upper");
    EXPECT_EQ(f.popups->TopPopupId(), "upper");
    // The return value tells whether a popup was there to take the request. The upper popup starts
    // to hide and leaves the list at once, which makes the lower one the top without a frame in
    // between.
    EXPECT_TRUE(f.popups->CloseActivePopup());
    EXPECT_EQ(upper.GetState(), Popup::State::Hidding);
    EXPECT_TRUE(lower.IsOpen());
    EXPECT_EQ(f.popups->TopPopupId(), "lower");

    f.popups->Show("stubborn");
    // True again although nothing closes: the stubborn popup, added with false, absorbs the
    // request and it isn't passed on to the lower one. Both stay in the list, hence the size of 2.
    EXPECT_TRUE(f.popups->CloseActivePopup());
    EXPECT_TRUE(stubborn.IsOpen());
    EXPECT_TRUE(lower.IsOpen());
    EXPECT_EQ(f.popups->ActivePopups().size(), 2u);

    f.Seconds(0.5);
    // A direct Hide still closes the stubborn popup; only the manager's close request is refused.
    stubborn.Hide(true);
    f.Seconds(0.5);
    EXPECT_TRUE(f.popups->CloseActivePopup());
    EXPECT_TRUE(f.popups->ActivePopups().empty());
    EXPECT_FALSE(f.popups->CloseActivePopup());
}

TEST(PopupManager, OpeningAnOpenPopupAgainIsRefusedAndKeepsTheFirstCallbackAndInput) {
    FrameworkScene f;
    auto& p = f.AddPopup<InputPopup>("dialog");
    f.Frame();
    Closed first, second;
    f.popups->Show("dialog", {std::string("first")}, first.Handler());
    f.popups->Show("dialog", {std::string("second")}, second.Handler());
    EXPECT_EQ(f.popups->ActivePopups().size(), 1u);
    ASSERT_EQ(p.received.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(p.received[0]), "first");
    // Closing shows which callback was kept: the first is called once and the second not at all,
    // so the refused Show replaced neither the input nor the handler.
    p.Hide(true);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(p.hidings, 1);
    // Still fading out: refused as well.
    f.popups->Show("dialog", {}, second.Handler());
    // The popup has left the list but isn't Hidden yet, so the list alone can't decide whether it
    // may open. After 0.3 s the same call succeeds.
    EXPECT_TRUE(f.popups->ActivePopups().empty());
    f.Seconds(0.3);
    f.popups->Show("dialog", {}, second.Handler());
    EXPECT_EQ(f.popups->ActivePopups().size(), 1u);
}

// The callback runs while "first" is still listed, so the list briefly holds both popups. Closing
// must then remove "first" itself and not whichever popup is on top, or "next" would vanish from
// the list.
TEST(PopupManager, APopupOpenedFromAClosedCallbackEndsAloneInTheList) {
    FrameworkScene f;
    auto& first = f.AddPopup("first");
    auto& next = f.AddPopup("next");
    f.Frame();
    f.popups->Show("first", {}, [&](bool, const PopupData&) { f.popups->Show("next"); });
    first.HideWithAction("continue");
    ASSERT_EQ(f.popups->ActivePopups().size(), 1u);
    EXPECT_EQ(f.popups->TopPopup(), &next);
}

TEST(PopupManager, AnUnknownIdIsLoggedAndNothingOpens) {
    FrameworkScene f;
    f.AddPopup("dialog");
    f.Frame();
    Closed closed;
    LogCapture log;
    f.popups->Show("missing", {}, closed.Handler());
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"[PopupController] Popup with id missing does not exist"});
    EXPECT_TRUE(f.popups->ActivePopups().empty());
    // A failed Show doesn't report a cancel either; the caller's callback is simply never called.
    EXPECT_EQ(closed.calls, 0);
}

TEST(PopupManager, TheBackdropSwallowsPressesMeantForTheScreenBelow) {
    FrameworkScene f;
    f.AddPopup("dialog");
    // A button on the home screen, away from the popup's panel.
    auto& o = f.Panel(f.ScreenById("main").Object(), "button", {200, 100}, {0, -700});
    int clicks = 0;
    o.AddComponent<Engine::Button>().OnClick().Add([&] { ++clicks; });
    f.Frame();
    const Vec2 at{500, 300}; // the button's centre on screen
    f.Tap(at);
    EXPECT_EQ(clicks, 1);
    f.popups->Show("dialog");
    f.Seconds(0.3);
    f.Tap(at);
    EXPECT_EQ(clicks, 1);
    f.BackKey();
    f.Seconds(0.3);
    // The last tap shows that the backdrop stops blocking once the popup is hidden, so the count
    // goes 1, 1, 2.
    f.Tap(at);
    EXPECT_EQ(clicks, 2);
}
