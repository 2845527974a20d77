/*
 * Checks which object a pointer hits and which handlers then receive its events. Input is pushed
 * inside a frame callback and the event system turns it into calls on recorder components, whose
 * shared log is compared with the expected sequence. Hit testing comes first, then taps, drags,
 * several pointers, wheel and pinch, and last the ways in which a press ends early. Most positions
 * are measured from (500, 1000), the centre of the 1000 x 2000 screen, where panels are placed by
 * default.
 */
#include "EventRecorder.h"
#include "UITestSupport.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ClipMask.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Engine;
using Cobaltine::Vec2;
using UITest::EventRecorder;
using UITest::UIScene;

namespace {
using Log = std::vector<std::string>;

std::string HitName(UIScene& ui, Vec2 p) {
    auto hit = ui.Events().Raycast(p);
    return hit ? hit->object->Name() : "none";
}
} // namespace

// A background filling the screen, a 400 x 400 popup in the middle (screen 300..700 x 800..1200)
// and a 100 x 100 button at its centre.
struct HitCase {
    const char* name;
    // Changes the freshly built scene just before the ray is cast. An empty one tests the plain
    // layout.
    std::function<void(UIScene&, GameObject& popup, GameObject& button)> setup;
    Vec2 point;
    const char* expectedHit;
};

TEST(EventSystem, HitTestingFollowsDrawOrderFadersAndMasks) {
    const HitCase cases[] = {
        {"topmost child wins", [](UIScene&, GameObject&, GameObject&) {}, {500, 1000}, "button"},
        {"parent around the child", [](UIScene&, GameObject&, GameObject&) {}, {320, 1000}, "popup"},
        {"outside the popup", [](UIScene&, GameObject&, GameObject&) {}, {100, 100}, "background"},
        {"popup passes rays through",
         [](UIScene&, GameObject& popup, GameObject&) {
             // The group covers the button inside the popup as well, so the ray passes through
             // both and reaches the background.
             popup.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
         },
         {500, 1000},
         "background"},
        {"non-interactable popup still blocks",
         [](UIScene&, GameObject& popup, GameObject&) {
             // Interactability has no say in hit testing: the button is still the object found.
             // Whether it then gets events is a separate matter.
             popup.AddComponent<CanvasGroup>().SetInteractable(false);
         },
         {500, 1000},
         "button"},
        {"alpha zero still blocks",
         [](UIScene&, GameObject& popup, GameObject&) { popup.AddComponent<CanvasGroup>().SetAlpha(0); },
         {500, 1000},
         "button"},
        {"raycastTarget off",
         [](UIScene&, GameObject&, GameObject& button) {
             button.GetComponent<Graphic>()->SetRaycastTarget(false);
         },
         {500, 1000},
         "popup"},
        {"disabled graphic",
         [](UIScene&, GameObject&, GameObject& button) { button.GetComponent<Graphic>()->SetEnabled(false); },
         {500, 1000},
         "popup"},
        {"inactive popup",
         [](UIScene&, GameObject& popup, GameObject&) { popup.SetActive(false); },
         {500, 1000},
         "background"},
        {"later sibling on top",
         [](UIScene& ui, GameObject&, GameObject&) {
             // A later child of the root is drawn after the popup and all that is inside it, so it
             // also covers the button.
             ui.Panel(ui.Root(), "cover", {50, 50});
         },
         {500, 1000},
         "cover"},
        {"clip mask cuts the child off",
         [](UIScene&, GameObject& popup, GameObject& button) {
             popup.AddComponent<ClipMask>();
             // The mask ends at x = 700. The point at 720 is on the button's rect but cut away,
             // and it lies outside the popup too, which leaves the background.
             UIScene::Rt(button).SetAnchoredPosition({200, 0}); // half outside: screen 650..750
         },
         {720, 1000},
         "background"},
        {"clip mask keeps the inside",
         [](UIScene&, GameObject& popup, GameObject& button) {
             popup.AddComponent<ClipMask>();
             // Same layout as above, but x = 680 falls in the part from 650 to 700 that stays
             // visible.
             UIScene::Rt(button).SetAnchoredPosition({200, 0});
         },
         {680, 1000},
         "button"},
        {"a higher canvas is in front",
         [](UIScene& ui, GameObject&, GameObject&) {
             auto& top = UIObject::CreateCanvas(ui.scene, "overlay");
             top.SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
             // The canvas order decides before the order inside a canvas, so a small panel here
             // beats the button below it.
             top.SetSortingOrder(10);
             ui.Panel(top.Object(), "overlay-panel", {20, 20});
         },
         {500, 1000},
         "overlay-panel"},
        {"a rotated button is hit in its own shape",
         [](UIScene&, GameObject&, GameObject& button) {
             UIScene::Rt(button).SetSizeDelta({200, 20});
             // Turned by 90 degrees, the 200 x 20 button covers 490..510 x 900..1100, which holds
             // (500, 1090). Unrotated it would end at y = 1010 and the popup would be hit.
             UIScene::Rt(button).SetLocalRotation(90);
         },
         {500, 1090},
         "button"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Each case gets its own scene, so a group or mask added by one setup cannot affect the
        // next.
        UIScene ui;
        ui.Panel(ui.Root(), "background", {1000, 2000});
        auto& popup = ui.Panel(ui.Root(), "popup", {400, 400});
        auto& button = ui.Panel(popup, "button", {100, 100});
        tc.setup(ui, popup, button);
        EXPECT_EQ(HitName(ui, tc.point), tc.expectedHit);
    }
}

TEST(EventSystem, TapDeliversDownUpClickToTheNearestHandlers) {
    UIScene ui;
    Log log;
    auto& panel = ui.Panel(ui.Root(), "panel", {400, 400});
    panel.AddComponent<EventRecorder>(log, "panel");
    auto& label = ui.Panel(panel, "label", {100, 100}); // no handlers: events bubble to the panel
    (void)label;
    ui.Tap({500, 1000});
    EXPECT_EQ(log, (Log{"panel:down", "panel:up", "panel:click"}));
    auto& r = *panel.GetComponent<EventRecorder>();
    // The two differ when events bubble: the hit object is the one under the pointer, the press
    // object is the ancestor whose handler took the press.
    EXPECT_EQ(r.received[0].hitObject, &label);
    EXPECT_EQ(r.received[0].pressObject, &panel);
    EXPECT_EQ(r.received[0].pointerId, 0);
    EXPECT_EQ(r.received[0].position, Vec2(500, 1000));
}

TEST(EventSystem, ReleaseElsewhereIsNoClick) {
    UIScene ui;
    Log log;
    ui.Panel(ui.Root(), "a", {100, 100}, {-200, 0}).AddComponent<UITest::ClickOnly>(log, "a");
    ui.Panel(ui.Root(), "b", {100, 100}, {200, 0}).AddComponent<UITest::ClickOnly>(log, "b");
    // Panel a spans x 250..350 and b spans 650..750, so the press starts on one and is released on
    // the other. Neither gets a click, although both handle clicks.
    ui.Frame([] { Input::PushPointerDown(0, {300, 1000}); });
    ui.Frame([] { Input::PushPointerUp(0, {700, 1000}); });
    EXPECT_TRUE(log.empty());
    // A complete tap on b still works, so the failed click left nothing behind that blocks the
    // next one.
    ui.Tap({700, 1000});
    EXPECT_EQ(log, (Log{"b:click"}));
}

// The distance moved is compared with the threshold, and reaching it exactly is enough: (6, -8)
// has length 10 and starts a drag. With dpi scaling on, 192 dpi turns a threshold of 10 into 20,
// so 15 px is too short. A low dpi does not reduce it: at 48 dpi the threshold is still 10 and a
// move of 8 px is no drag. A dpi of 0 leaves it unscaled.
struct ThresholdCase {
    const char* name;
    float threshold;
    float dpi;
    bool scaleWithDpi;
    Vec2 move;
    bool expectDrag;
};

TEST(EventSystem, DragBeginsAtTheThreshold) {
    const ThresholdCase cases[] = {
        {"just short", 10, 0, true, {9.9f, 0}, false},
        {"exactly the threshold", 10, 0, true, {10, 0}, true},
        {"diagonal 6-8-10", 10, 0, true, {6, -8}, true},
        {"vertical beyond", 10, 0, true, {0, 25}, true},
        {"doubled by a 192 dpi screen", 10, 192, true, {15, 0}, false},
        {"beyond the doubled threshold", 10, 192, true, {20, 0}, true},
        {"dpi scaling off", 10, 192, false, {15, 0}, true},
        {"low dpi never shrinks it", 10, 48, true, {8, 0}, false},
        {"zero threshold drags on any move", 0, 0, true, {0.5f, 0}, true},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        UIScene ui;
        Display::SetDpi(tc.dpi);
        Log log;
        ui.Panel(ui.Root(), "panel", {400, 400}).AddComponent<EventRecorder>(log, "p");
        ui.Events().SetDragThreshold(tc.threshold);
        ui.Events().SetScaleThresholdWithDpi(tc.scaleWithDpi);
        const Vec2 start(500, 1000);
        ui.Frame([&] { Input::PushPointerDown(0, start); });
        ui.Frame([&] { Input::PushPointerMove(0, start + tc.move); });
        EXPECT_EQ(ui.Events().IsDragging(0), tc.expectDrag);
        // Released where the last move ended, so the release adds no distance of its own.
        ui.Frame([&] { Input::PushPointerUp(0, start + tc.move); });
        // A drag replaces the click, and the up event comes before the end of the drag.
        const Log expected = tc.expectDrag ? Log{"p:down", "p:begindrag", "p:drag", "p:up", "p:enddrag"}
                                           : Log{"p:down", "p:up", "p:click"};
        EXPECT_EQ(log, expected);
    }
}

TEST(EventSystem, DragEventsCarryPositionsAndDeltas) {
    UIScene ui;
    Log log;
    auto& r = ui.Panel(ui.Root(), "panel", {400, 400}).AddComponent<EventRecorder>(log, "p");
    // The 60 px are split into 3 moves of 20 px. With the down event at index 0, the begin-drag is
    // received[1] and the three drags are received[2] to received[4].
    ui.Drag({500, 1000}, {500, 1060}, 3);
    EXPECT_EQ(log, (Log{"p:down", "p:begindrag", "p:drag", "p:drag", "p:drag", "p:up", "p:enddrag"}));
    // The first move (20 px) crosses the threshold: begin-drag and a drag at that position.
    EXPECT_EQ(r.received[1].position, Vec2(500, 1020));
    EXPECT_EQ(r.received[1].pressPosition, Vec2(500, 1000));
    EXPECT_EQ(r.received[2].delta, Vec2(0, 20));
    EXPECT_EQ(r.received[4].position, Vec2(500, 1060));
    EXPECT_TRUE(r.received[4].dragging);
}

TEST(EventSystem, DragOnAnotherObjectTakesThePressOver) {
    // A button (down/up/click) inside a list that drags: the drag releases the button, no click.
    UIScene ui;
    Log log;
    auto& list = ui.Panel(ui.Root(), "list", {400, 400});
    // The list handles only drags and the item below handles only presses, so for the same pointer
    // the press goes to the item and the drag bubbles past it to the list.
    struct DragOnly : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
        explicit DragOnly(Log& l) : log(l) {}
        Log& log;
        void OnBeginDrag(const PointerEventData&) override { log.push_back("list:begindrag"); }
        void OnDrag(const PointerEventData&) override { log.push_back("list:drag"); }
        void OnEndDrag(const PointerEventData&) override { log.push_back("list:enddrag"); }
    };
    list.AddComponent<DragOnly>(log);
    struct Pressable : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
        explicit Pressable(Log& l) : log(l) {}
        Log& log;
        void OnPointerDown(const PointerEventData&) override { log.push_back("item:down"); }
        void OnPointerUp(const PointerEventData&) override { log.push_back("item:up"); }
        void OnPointerClick(const PointerEventData&) override { log.push_back("item:click"); }
    };
    ui.Panel(list, "item", {100, 100}).AddComponent<Pressable>(log);
    ui.Drag({500, 1000}, {500, 1040}, 2);
    // The item gets its up as soon as the list's drag begins, not at the release. When one object
    // handles both, the up waits for the release, as the threshold test shows.
    EXPECT_EQ(log, (Log{"item:down", "list:begindrag", "item:up", "list:drag", "list:drag", "list:enddrag"}));
}

TEST(EventSystem, PointersAreIndependent) {
    UIScene ui;
    Log log;
    auto& a = ui.Panel(ui.Root(), "a", {200, 200}, {-300, 0}).AddComponent<EventRecorder>(log, "a");
    ui.Panel(ui.Root(), "b", {200, 200}, {300, 0}).AddComponent<EventRecorder>(log, "b");
    ui.Frame([] {
        Input::PushPointerDown(1, {200, 1000});
        Input::PushPointerDown(2, {800, 1000});
    });
    // Both touches count, and the first one is the pointer that went down first.
    EXPECT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::FirstTouchPosition(), Vec2(200, 1000));
    ui.Frame([] { Input::PushPointerMove(1, {200, 1050}); });
    ui.Frame([] {
        // Lifted in the opposite order to the presses. Pointer 2 never moved and so clicks, while
        // pointer 1 moved 50 px and ends a drag, each without regard to the other.
        Input::PushPointerUp(2, {800, 1000});
        Input::PushPointerUp(1, {200, 1050});
    });
    EXPECT_EQ(log,
              (Log{"a:down", "b:down", "a:begindrag", "a:drag", "b:up", "b:click", "a:up", "a:enddrag"}));
    EXPECT_EQ(a.received[0].pointerId, 1);
    EXPECT_EQ(Input::TouchCount(), 0);
    // With no touch left, the position falls back to zero.
    EXPECT_EQ(Input::FirstTouchPosition(), Vec2(0, 0));
}

TEST(EventSystem, NonInteractableGroupSwallowsEvents) {
    UIScene ui;
    Log log;
    ui.Panel(ui.Root(), "background", {1000, 2000}).AddComponent<EventRecorder>(log, "bg");
    auto& popup = ui.Panel(ui.Root(), "popup", {400, 400});
    popup.AddComponent<EventRecorder>(log, "popup");
    auto& group = popup.AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    ui.Tap({500, 1000});
    // The wheel needs no press, yet it is swallowed in the same way. The popup is still what the
    // ray hits, so nothing falls through to the background either.
    ui.Frame([] { Input::PushWheel({500, 1000}, {0, 1}); });
    EXPECT_TRUE(log.empty());
    group.SetBlocksRaycasts(false); // now the background is reached
    ui.Tap({500, 1000});
    EXPECT_EQ(log, (Log{"bg:down", "bg:up", "bg:click"}));
}

TEST(EventSystem, WheelAndPinchGoToTheirHandlers) {
    UIScene ui;
    Log log;
    auto& r = ui.Panel(ui.Root(), "panel", {400, 400}).AddComponent<EventRecorder>(log, "p");
    // Events pushed in one frame are delivered in the order they were pushed, and the wheel event
    // outside the panel adds no entry.
    ui.Frame([] {
        Input::PushWheel({500, 1000}, {0, -2});
        Input::PushPinch({510, 990}, 0.25f);
        Input::PushWheel({10, 10}, {0, 1}); // misses the panel
    });
    EXPECT_EQ(log, (Log{"p:scroll", "p:pinch"}));
    EXPECT_EQ(r.received[0].scrollDelta, Vec2(0, -2));
    EXPECT_FLOAT_EQ(r.received[1].pinchDelta, 0.25f);
    EXPECT_EQ(r.received[1].position, Vec2(510, 990));
}

TEST(EventSystem, CancelEndsAPressWithoutClick) {
    UIScene ui;
    Log log;
    ui.Panel(ui.Root(), "panel", {400, 400}).AddComponent<EventRecorder>(log, "p");
    ui.Frame([] { Input::PushPointerDown(3, {500, 1000}); });
    // A cancel names only the pointer and has no position. The panel gets its up so that it can
    // leave the pressed state, but no click, even though the pointer never left it.
    ui.Frame([] { Input::PushPointerCancel(3); });
    EXPECT_EQ(log, (Log{"p:down", "p:up"}));
    EXPECT_FALSE(ui.Events().IsTracking(3));
}

TEST(EventSystem, DestroyedPressTargetIsForgotten) {
    UIScene ui;
    Log log;
    auto& panel = ui.Panel(ui.Root(), "panel", {400, 400});
    panel.AddComponent<EventRecorder>(log, "p");
    ui.Frame([] { Input::PushPointerDown(0, {500, 1000}); });
    panel.Destroy();
    ui.Frame(); // the object is freed at the end of this frame
    // Pointer 0 is still down after its target is gone. The move is long enough for a drag, but
    // neither it nor the release may call the freed component.
    ui.Frame([] { Input::PushPointerMove(0, {500, 1100}); });
    ui.Frame([] { Input::PushPointerUp(0, {500, 1100}); });
    EXPECT_EQ(log, (Log{"p:down"}));
    EXPECT_FALSE(ui.Events().IsTracking(0));
}

TEST(EventSystem, EventsWithoutAnEventSystemAreDroppedNextFrame) {
    Scene scene;
    // Input is shared by the whole process, so this test clears it at both ends to keep its events
    // out of other tests.
    Input::Reset();
    Input::BeginFrame();
    Input::PushPointerDown(0, {1, 1});
    EXPECT_EQ(Input::PendingPointerEventCount(), 1u);
    scene.Step(1.0 / 60.0);
    // The pushed event survives the frame it belongs to, and the next frame start drops it because
    // nothing consumed it. Otherwise unread events would pile up.
    Input::BeginFrame();
    EXPECT_EQ(Input::PendingPointerEventCount(), 0u);
    Input::Reset();
}
