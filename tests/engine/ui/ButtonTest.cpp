/*
 * Drives a button with simulated pointer input and checks its state, tint and click count. The
 * fixture builds a new 200 x 100 panel in the middle of the 1000 x 2000 screen for each test, so a
 * tap at (500, 1000) lands on it, and a click listener raises the counter that the tests read.
 */
#include "UITestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

using namespace Engine;
using Cobaltine::RgbaColor;
using UITest::UIScene;

struct ButtonFixture : ::testing::Test {
    UIScene ui;
    GameObject* object = nullptr;
    Button* button = nullptr;
    Graphic* graphic = nullptr;
    int clicks = 0;
    ButtonFixture() {
        object = &ui.Panel(ui.Root(), "button", {200, 100});
        graphic = object->GetComponent<Graphic>();
        graphic->SetColor({0.2f, 0.4f, 0.6f, 1});
        button = &object->AddComponent<Button>();
        button->OnClick().Add([this] { ++clicks; });
    }
};

TEST_F(ButtonFixture, TapClicks) {
    ui.Tap({500, 1000});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, PressedLookWhileHeldThenNormal) {
    // Down and up go into separate frames so that the held state can be read between them.
    ui.Frame([] { Input::PushPointerDown(0, {500, 1000}); });
    EXPECT_EQ(button->CurrentState(), Button::State::Pressed);
    EXPECT_EQ(graphic->Tint(), button->PressedTint());
    EXPECT_EQ(graphic->Color(), RgbaColor(0.2f, 0.4f, 0.6f, 1)); // the game's colour is untouched
    ui.Frame([] { Input::PushPointerUp(0, {500, 1000}); });
    EXPECT_EQ(button->CurrentState(), Button::State::Normal);
    EXPECT_EQ(graphic->Tint(), RgbaColor::White());
}

TEST_F(ButtonFixture, NotInteractableShowsDisabledAndDoesNotClick) {
    button->SetInteractable(false);
    ui.Tap({500, 1000});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(graphic->Tint(), button->DisabledTint());
    // A press made from code obeys the interactable flag just as a tap does.
    button->Press();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonFixture, GroupFaderDisablesTheButton) {
    auto& group = ui.Root().AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    ui.Tap({500, 1000});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->CurrentState(), Button::State::Disabled);
    EXPECT_EQ(graphic->Tint(), button->DisabledTint());
    group.SetInteractable(true);
    // A frame runs before the tint is read, which lets the button take up the group's change.
    ui.Frame();
    EXPECT_EQ(graphic->Tint(), RgbaColor::White());
    ui.Tap({500, 1000});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, MovingWithinTheButtonStillClicks) {
    // Nothing drags here, so moving past the threshold does not cancel the click.
    ui.Drag({450, 1000}, {550, 1020}, 3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, ClickHandlerMayHideTheButton) {
    // Added after the fixture's counting listener. The second tap finds the object inactive, so
    // the count stays at 1.
    button->OnClick().Add([this] { object->SetActive(false); });
    ui.Tap({500, 1000});
    EXPECT_EQ(clicks, 1);
    ui.Tap({500, 1000});
    EXPECT_EQ(clicks, 1);
}
