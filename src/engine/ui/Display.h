#pragma once
// The device's screen as the UI sees it: backbuffer size in physical pixels, DPI and the safe area.
// The backend sets these (window creation, resize, DPI change); tests set them directly. Process-wide
// state, main thread only. Screen space is y-up with the origin at the bottom-left.
#include "common/Types.h"

#include <cstdint>
#include <optional>

namespace Engine {

class Display {
public:
    // Backbuffer size in pixels. Default 540 x 960 until the backend reports the real one.
    static Cobaltine::Vec2 Size();
    static int Width();
    static int Height();
    static void SetSize(int width, int height);

    // Dots per inch of the screen; 0 when unknown.
    static float Dpi();
    static void SetDpi(float dpi);

    // The area free of notches and rounded corners, in screen pixels (y-up). The whole screen unless
    // the backend reported one or an override (a faked notch for tests and previews) is set; always
    // clipped to the screen.
    static Cobaltine::RectF SafeArea();
    static void SetDeviceSafeArea(std::optional<Cobaltine::RectF> area);
    static void SetSafeAreaOverride(std::optional<Cobaltine::RectF> area);
    // Override by insets: a notch of topInset pixels at the top and bottomInset at the bottom, at
    // whatever size the screen has. Replaces SetSafeAreaOverride's rect and is replaced by it.
    static void FakeNotch(float topInset, float bottomInset = 0);

    // Increases on every change, so canvases can tell when to lay out again.
    static uint64_t Version();
    // Back to the defaults (tests).
    static void Reset();
};

} // namespace Engine
