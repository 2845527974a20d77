#pragma once
// Turns SDL events into the engine's Input queue and app notifications. This is the one place
// where SDL's y-down window coordinates become engine screen space: physical backbuffer pixels,
// y-up, a pointer sitting on pixel row r (counted from the top) reported at the centre of that
// pixel, y = height - r - 0.5.
//
// The mouse is pointer 0 (left button; the other buttons are ignored); each touch finger gets the
// smallest free pointer id from 1 up for as long as it is down. Mouse events that SDL synthesises
// from touches are dropped, so a finger is never seen twice. The wheel is reported as wheel steps,
// and the wheel with Ctrl held as a pinch (what desktop trackpads send for pinch-to-zoom). A file
// dropped on the window goes to FileDrop.
#include <cstdint>
#include <map>

union SDL_Event;

namespace Engine {

class SdlEvents {
public:
    struct Result {
        bool quit = false;
        bool pause = false;  // the app goes to the background (or the window is minimised or hidden)
        bool resume = false; // and comes back
        bool resized = false;
        // The window moved, changed size, or was maximised or restored.
        bool placementChanged = false;
        bool exposed = false; // the window system lost the window's picture: draw it again
        // The renderer lost the contents of its render targets, or every texture (SDL tells this
        // after a resize or a device loss on some drivers).
        bool renderTargetsReset = false;
        bool renderDeviceReset = false;
    };

    // Window size in SDL's window coordinates and the backbuffer size in pixels; they differ on
    // high-DPI screens. Headless runs pass the same size twice.
    void SetGeometry(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // Translates one event; what the app itself must do is added to result.
    void Translate(const SDL_Event& e, Result& result);
    // Drains SDL's queue through Translate.
    Result PollAll();

    // Window coordinates of a pixel (top-left origin) for building synthetic events.
    void PixelToWindow(float px, float py, int& wx, int& wy) const;
    int PixelWidth() const { return pixelWidth; }
    int PixelHeight() const { return pixelHeight; }

private:
    int PointerForFinger(int64_t fingerId, bool allocate);

    int windowWidth = 540, windowHeight = 960, pixelWidth = 540, pixelHeight = 960;
    std::map<int64_t, int> fingers; // SDL finger id -> pointer id
    bool mouseDown = false;
};

} // namespace Engine
