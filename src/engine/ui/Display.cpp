/*
 * Holds the screen's size, DPI and safe area in one shared state, with a version number that
 * canvases compare to decide whether to lay out again. The safe area is resolved on each query, so
 * it follows later size changes.
 */
#include "engine/ui/Display.h"

#include <algorithm>

namespace Engine {

using Cobaltine::RectF;
using Cobaltine::Vec2;

namespace {
struct DisplayState {
    int width = 540;
    int height = 960;
    float dpi = 0;
    std::optional<RectF> deviceSafeArea;
    std::optional<RectF> safeAreaOverride;
    bool notch = false; // insets below apply to whatever size the screen has
    float notchTop = 0, notchBottom = 0;
    // Starts at 1, while a canvas starts with 0 applied, so the two differ at first.
    uint64_t version = 1;
};
DisplayState& State() {
    static DisplayState state;
    return state;
}
} // namespace

Vec2 Display::Size() {
    return {float(State().width), float(State().height)};
}
int Display::Width() {
    return State().width;
}
int Display::Height() {
    return State().height;
}

void Display::SetSize(int width, int height) {
    auto& s = State();
    // SafeArea clamps against these sizes, and std::clamp needs an upper bound no lower than 0.
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Reporting the same size again leaves the version alone and so causes no new layout.
    if (s.width == width && s.height == height)
        return;
    s.width = width;
    s.height = height;
    ++s.version;
}

float Display::Dpi() {
    return State().dpi;
}
void Display::SetDpi(float dpi) {
    auto& s = State();
    // The negated test also turns NaN into 0, the unknown value.
    if (!(dpi > 0))
        dpi = 0;
    if (s.dpi == dpi)
        return;
    s.dpi = dpi;
    ++s.version;
}

RectF Display::SafeArea() {
    auto& s = State();
    RectF full(0, 0, float(s.width), float(s.height));
    std::optional<RectF> chosen = s.safeAreaOverride ? s.safeAreaOverride : s.deviceSafeArea;
    // An explicit override wins over the notch, and the notch over the device's area. On 540x960
    // with insets 40 and 20 this gives y 20 and height 900.
    if (s.notch && !s.safeAreaOverride)
        chosen = RectF(0, s.notchBottom, full.width, full.height - s.notchTop - s.notchBottom);
    if (!chosen)
        return full;
    const float x0 = std::clamp(chosen->x, 0.0f, full.width);
    const float y0 = std::clamp(chosen->y, 0.0f, full.height);
    // Using x0 as the lower bound keeps the width from going negative; an area wholly off screen
    // collapses to zero size.
    const float x1 = std::clamp(chosen->XMax(), x0, full.width);
    const float y1 = std::clamp(chosen->YMax(), y0, full.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

void Display::SetDeviceSafeArea(std::optional<RectF> area) {
    State().deviceSafeArea = area;
    ++State().version;
}

void Display::SetSafeAreaOverride(std::optional<RectF> area) {
    State().safeAreaOverride = area;
    State().notch = false;
    ++State().version;
}

void Display::FakeNotch(float topInset, float bottomInset) {
    auto& s = State();
    // Drops the override rect, which would otherwise take precedence in SafeArea.
    s.safeAreaOverride.reset();
    s.notch = true;
    s.notchTop = std::max(topInset, 0.0f);
    s.notchBottom = std::max(bottomInset, 0.0f);
    ++s.version;
}

uint64_t Display::Version() {
    return State().version;
}

void Display::Reset() {
    // The version continues from its old value, since restarting at 1 could match what a canvas
    // already applied and hide the change.
    const uint64_t v = State().version;
    State() = DisplayState{};
    State().version = v + 1;
}

} // namespace Engine
