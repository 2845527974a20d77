#pragma once
// The input queue between the platform backend and the UI. Process-wide, main thread only.
//
// Frame protocol (the app loop): Input::BeginFrame(); the backend (or a script, or a test) pushes
// the events of this frame; Scene::Step(). During the step the EventSystem takes the pointer events
// (TakePointerEvents) and components query keys (GetKeyDown). BeginFrame forgets the previous frame's
// key presses, text and any pointer events nobody took.
//
// Positions are screen pixels, y-up, origin bottom-left (the backend flips SDL's y-down once).
// The mouse is pointer 0 (MousePointerId); touch fingers get ids of their own, 1 and up.
#include "common/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Key codes: printable keys are their ASCII code (lower-case letters, the unshifted character: '='
// for the key that prints '+' with Shift); the keypad's digits, '+', '-' and '=' are the same codes
// as the main keys; the Android back key is reported as Escape (27).
enum class KeyCode : int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Delete = 127,
    LeftArrow = 1001,
    RightArrow = 1002,
    UpArrow = 1003,
    DownArrow = 1004,
    LeftShift = 1010,
    RightShift = 1011,
    LeftControl = 1012,
    RightControl = 1013,
};

enum class PointerEventType {
    Down,   // a press (mouse button or finger) starts
    Up,     // the press ends
    Move,   // the pointer moved (pressed or hovering)
    Cancel, // the press ends without a click (touch cancelled, focus lost)
    Wheel,  // wheel steps at a position
    Pinch   // trackpad or two-finger pinch at a position
};

struct PointerEvent {
    PointerEventType type = PointerEventType::Move;
    int pointerId = 0;
    Cobaltine::Vec2 position; // screen pixels, y-up
    // Wheel: steps (x right, y up/away from the user; one notch = 1).
    Cobaltine::Vec2 wheel;
    // Pinch: relative scale change, the new scale is the old one times (1 + pinchDelta).
    float pinchDelta = 0;
};

class Input {
public:
    static constexpr int MousePointerId = 0;
    // More pending pointer events than this are dropped (oldest kept) with one warning per frame.
    static constexpr size_t MaxPendingPointerEvents = 4096;

    // --- producer side (backend, script runner, tests) ---
    static void BeginFrame();
    static void PushPointerDown(int pointerId, Cobaltine::Vec2 position);
    static void PushPointerUp(int pointerId, Cobaltine::Vec2 position);
    static void PushPointerMove(int pointerId, Cobaltine::Vec2 position);
    static void PushPointerCancel(int pointerId);
    static void PushWheel(Cobaltine::Vec2 position, Cobaltine::Vec2 steps);
    static void PushPinch(Cobaltine::Vec2 position, float scaleDelta);
    static void PushKeyDown(KeyCode key);
    static void PushKeyUp(KeyCode key);
    // UTF-8 text typed this frame.
    static void PushText(std::string_view utf8);

    // --- consumer side ---
    // Hands over the pending pointer events in arrival order and empties the queue.
    static std::vector<PointerEvent> TakePointerEvents();
    static size_t PendingPointerEventCount();
    // Pressed / released during this frame; held now.
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(KeyCode key);
    static const std::string& InputString();

    // Pressed pointers (mouse with a button held, and fingers), in the order they were pressed.
    // On the desktop the held mouse counts as a touch, so touch-driven gestures work with it.
    static int TouchCount();
    // Position of the earliest pressed pointer still down; (0, 0) when none is.
    static Cobaltine::Vec2 FirstTouchPosition();
    static bool IsPointerPressed(int pointerId);
    // Last known position of a pointer (pressed or hovering); none if never seen.
    static std::optional<Cobaltine::Vec2> PointerPosition(int pointerId);
    static Cobaltine::Vec2 MousePosition();

    // Forgets everything (tests).
    static void Reset();
};

} // namespace Engine
