#pragma once
// Keyboard play on the game screen (the desktop's keys; a device without a keyboard sends none):
//   arrow keys   pan the picture, smoothly while held, PanViewsPerSecond of the view per second
//   + - (=)      zoom in and out around the view's centre by KeyZoomStep, within the zoom limits
//   1-9, 0       pick palette colour 1 to 9, and 10 (the numbers the swatches show)
//   [ ]          pick the previous / next colour along the palette row as it shows (wrapping)
//   H            use a hint, as the hint button does (its cost and rules)
// Escape goes back through the screen manager's back key, as everywhere.
//
// The keys act only while the game screen is the current screen, no popup is open and the level
// is being played (not while the completion layer shows). Colours are picked through the palette's
// own select call, the path of a tap on a swatch; pan and zoom go through the pan-and-zoom
// surface, which ignores them as it ignores the wheel (during its animation, with touch off).
// Main thread only.
#include "engine/Component.h"

namespace Cobaltine::Tintwork {

class GameScreen;

class GameKeyboard : public Engine::Component {
public:
    // Fraction of the view's width (and height) an arrow key pans in one second.
    static constexpr float PanViewsPerSecond = 0.75f;
    // Zoom factor of one + or - press.
    static constexpr float KeyZoomStep = 1.25f;

    // --- configuration ---
    GameScreen* screen = nullptr; // observer: the screen whose picture and palette the keys drive

    // Whether the keys act now (see above).
    bool Active() const;

protected:
    void OnUpdate() override;

private:
    void Pan();
    void Zoom();
    void PickColour();
};

} // namespace Cobaltine::Tintwork
