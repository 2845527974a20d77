/*
 * Collects the input of one frame in a single process-wide state and answers queries about it.
 * Each pointer push does two things: it queues an event for TakePointerEvents and, for down, up,
 * move and cancel, updates the lasting record of pressed pointers or last positions. Keys and text
 * bypass the queue and are read directly. BeginFrame must run before a frame's pushes, as it wipes
 * the per-frame parts but keeps held keys and pointer records.
 */
#include "engine/ui/Input.h"

#include "common/Format.h"
#include "common/Log.h"

#include <algorithm>
#include <set>

namespace Engine {

using Cobaltine::Vec2;

namespace {
struct PointerState {
    int id;
    Vec2 position;
};

struct InputState {
    std::vector<PointerEvent> queue;
    bool overflowWarned = false;
    std::set<int32_t> keysHeld;
    std::set<int32_t> keysDown;        // this frame
    std::set<int32_t> keysUp;          // this frame
    std::string text;                  // this frame
    std::vector<PointerState> pressed; // in press order
    std::vector<PointerState> known;   // last position of every pointer seen
};

// Built on first use, so pushes and queries need no set-up call.
InputState& State() {
    static InputState state;
    return state;
}

void Remember(int id, Vec2 position) {
    auto& known = State().known;
    for (auto& p : known)
        if (p.id == id) {
            p.position = position;
            return;
        }
    known.push_back({id, position});
}

// A full queue drops only the event. The callers still update the pressed and known lists, so a
// lost Up cannot leave its pointer counted as pressed.
void Push(const PointerEvent& e) {
    auto& s = State();
    if (s.queue.size() >= Input::MaxPendingPointerEvents) {
        if (!s.overflowWarned)
            Cobaltine::LogWarning(
                Cobaltine::Format("[Input] More than {0} pointer events pending; dropping the newest.",
                                  Input::MaxPendingPointerEvents));
        // Stays set until BeginFrame, even if the queue is taken in between, which limits the
        // warning to one per frame.
        s.overflowWarned = true;
        return;
    }
    s.queue.push_back(e);
}

void Release(int id) {
    auto& pressed = State().pressed;
    // remove_if keeps the order of the rest, which FirstTouchPosition relies on to find the
    // earliest press.
    pressed.erase(
        std::remove_if(pressed.begin(), pressed.end(), [&](const PointerState& p) { return p.id == id; }),
        pressed.end());
}
} // namespace

void Input::BeginFrame() {
    auto& s = State();
    s.queue.clear();
    s.overflowWarned = false;
    s.keysDown.clear();
    s.keysUp.clear();
    s.text.clear();
}

void Input::PushPointerDown(int pointerId, Vec2 position) {
    Push({PointerEventType::Down, pointerId, position, {}, 0});
    Remember(pointerId, position);
    // A repeated down for a pointer already pressed queues another event but adds no second entry,
    // so TouchCount counts each pointer once and its place in press order stays.
    if (!IsPointerPressed(pointerId))
        State().pressed.push_back({pointerId, position});
}

void Input::PushPointerUp(int pointerId, Vec2 position) {
    Push({PointerEventType::Up, pointerId, position, {}, 0});
    Remember(pointerId, position);
    Release(pointerId);
}

void Input::PushPointerMove(int pointerId, Vec2 position) {
    Push({PointerEventType::Move, pointerId, position, {}, 0});
    Remember(pointerId, position);
    for (auto& p : State().pressed)
        if (p.id == pointerId)
            p.position = position;
}

void Input::PushPointerCancel(int pointerId) {
    // A cancel carries no position of its own, so the last known one is used, or a default Vec2
    // for a pointer never seen.
    const Vec2 at = PointerPosition(pointerId).value_or(Vec2());
    Push({PointerEventType::Cancel, pointerId, at, {}, 0});
    Release(pointerId);
}

void Input::PushWheel(Vec2 position, Vec2 steps) {
    // Wheel and pinch are reported under the mouse's id but leave its remembered position alone.
    Push({PointerEventType::Wheel, MousePointerId, position, steps, 0});
}

void Input::PushPinch(Vec2 position, float scaleDelta) {
    Push({PointerEventType::Pinch, MousePointerId, position, {}, scaleDelta});
}

void Input::PushKeyDown(KeyCode key) {
    auto& s = State();
    const auto k = int32_t(key);
    // Must be tested before the key joins keysHeld, otherwise no press would ever count as new.
    if (!s.keysHeld.count(k)) // key repeat is not a new press
        s.keysDown.insert(k);
    s.keysHeld.insert(k);
}

void Input::PushKeyUp(KeyCode key) {
    auto& s = State();
    const auto k = int32_t(key);
    s.keysHeld.erase(k);
    // Recorded even if the key was not held. A key pressed and released within one frame answers
    // true to both GetKeyDown and GetKeyUp, and false to GetKey.
    s.keysUp.insert(k);
}

void Input::PushText(std::string_view utf8) {
    State().text += utf8;
}

std::vector<PointerEvent> Input::TakePointerEvents() {
    std::vector<PointerEvent> out;
    // Swapping with an empty vector moves the events out without copying; a second call before new
    // pushes returns nothing.
    out.swap(State().queue);
    return out;
}

size_t Input::PendingPointerEventCount() {
    return State().queue.size();
}

bool Input::GetKeyDown(KeyCode key) {
    return State().keysDown.count(int32_t(key)) > 0;
}
bool Input::GetKeyUp(KeyCode key) {
    return State().keysUp.count(int32_t(key)) > 0;
}
bool Input::GetKey(KeyCode key) {
    return State().keysHeld.count(int32_t(key)) > 0;
}
// Refers to the live buffer, so the contents change with the next PushText, BeginFrame or Reset;
// copy the string to keep it.
const std::string& Input::InputString() {
    return State().text;
}

int Input::TouchCount() {
    return int(State().pressed.size());
}

Vec2 Input::FirstTouchPosition() {
    const auto& pressed = State().pressed;
    return pressed.empty() ? Vec2() : pressed.front().position;
}

bool Input::IsPointerPressed(int pointerId) {
    for (const auto& p : State().pressed)
        if (p.id == pointerId)
            return true;
    return false;
}

std::optional<Vec2> Input::PointerPosition(int pointerId) {
    for (const auto& p : State().known)
        if (p.id == pointerId)
            return p.position;
    return std::nullopt;
}

Vec2 Input::MousePosition() {
    return PointerPosition(MousePointerId).value_or(Vec2());
}

void Input::Reset() {
    State() = InputState{};
}

} // namespace Engine
