/*
 * Drives the static Input class by hand: the tests push raw key, text and pointer events, then
 * read back the state a game would query. BeginFrame starts a new frame, ending one-frame facts
 * such as GetKeyDown and the collected text, while held keys last until their release. Pointer
 * events also pile up in a bounded queue until TakePointerEvents empties it.
 */
#include "engine/ui/Input.h"

#include "common/Log.h"

#include <gtest/gtest.h>

using namespace Engine;
using Cobaltine::Vec2;

// Input keeps its state in statics that outlive a test, so it is reset on both sides: nothing
// leaks in from earlier tests or out to later ones.
struct InputFixture : ::testing::Test {
    InputFixture() { Input::Reset(); }
    ~InputFixture() override { Input::Reset(); }
};

TEST_F(InputFixture, KeyDownLastsOneFrame) {
    Input::BeginFrame();
    Input::PushKeyDown(KeyCode::Escape);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(int(KeyCode::Escape), 27);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::PushKeyDown(KeyCode::Escape); // auto-repeat while held is not a new press
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    Input::PushKeyUp(KeyCode::Escape);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputFixture, TextCollectsPerFrame) {
    Input::BeginFrame();
    Input::PushText("a");
    Input::PushText("\xC3\xA9");
    EXPECT_EQ(Input::InputString(), "a\xC3\xA9");
    Input::BeginFrame();
    EXPECT_EQ(Input::InputString(), "");
}

TEST_F(InputFixture, TouchesInPressOrder) {
    Input::BeginFrame();
    EXPECT_EQ(Input::FirstTouchPosition(), Vec2(0, 0));
    // Pointer 2 goes down before pointer 1, so the first touch is decided by press order and not
    // by the lower id.
    Input::PushPointerDown(2, {10, 20});
    Input::PushPointerDown(1, {30, 40});
    Input::PushPointerMove(2, {11, 21});
    EXPECT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::FirstTouchPosition(), Vec2(11, 21));
    Input::PushPointerUp(2, {12, 22});
    EXPECT_EQ(Input::FirstTouchPosition(), Vec2(30, 40));
    EXPECT_EQ(Input::PointerPosition(2), Vec2(12, 22));
    EXPECT_FALSE(Input::PointerPosition(7).has_value());
    // The mouse hovering is no touch; held, it is one.
    Input::PushPointerMove(Input::MousePointerId, {5, 5});
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::MousePosition(), Vec2(5, 5));
    Input::PushPointerCancel(1);
    EXPECT_EQ(Input::TouchCount(), 0);
    // Two downs, the move and up of pointer 2, the mouse move and the cancel make six. The cancel
    // was pushed without a position, so it reports the last one known for pointer 1.
    const auto events = Input::TakePointerEvents();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[5].type, PointerEventType::Cancel);
    EXPECT_EQ(events[5].position, Vec2(30, 40));
    EXPECT_EQ(Input::PendingPointerEventCount(), 0u);
}

TEST_F(InputFixture, QueueOverflowKeepsTheOldestAndWarnsOnce) {
    Cobaltine::LogCapture cap;
    Input::BeginFrame();
    // Each event carries its own index as x, so a front event at x = 0 proves that the oldest
    // entries survived and the 10 surplus ones were refused.
    for (size_t i = 0; i < Input::MaxPendingPointerEvents + 10; ++i)
        Input::PushPointerMove(0, {float(i), 0});
    EXPECT_EQ(Input::PendingPointerEventCount(), Input::MaxPendingPointerEvents);
    EXPECT_EQ(cap.Count(Cobaltine::LogLevel::Warning), 1u);
    EXPECT_TRUE(cap.Contains(Cobaltine::LogLevel::Warning,
                             "[Input] More than 4096 pointer events pending; dropping the newest."));
    EXPECT_EQ(Input::TakePointerEvents().front().position, Vec2(0, 0));
}
