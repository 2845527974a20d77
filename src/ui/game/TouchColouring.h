#pragma once
// Colouring by touch: with the setting colour_by_touch on, pressing and holding on the picture and
// then sweeping colours every region of the selected colour that the pointer passes over, each
// through the game screen's ordinary colouring of a tapped pixel (rules, progress, save, sounds,
// palette marks and completion all as for a tap). Only uncoloured regions of the colour selected
// when the sweep began are passed on, so a sweep never colours, or gives wrong-tap feedback for, a
// region of another colour; once the selection changes (a colour finished and the next one was
// chosen) the sweep colours nothing more.
//
// The setting switches the pan-and-zoom surface between two configurations: on, a press held still
// for LongPressSeconds becomes a sweep (and a second finger during it starts a pinch); off, the
// surface has the long-press delay it was configured with (the game's is 0: a held press stays a
// tap) and long-press drags follow the surface's plain rules. A change applies at once.
// Main thread only.
#include "engine/Component.h"

#include <cstdint>
#include <functional>

namespace Cobaltine::Tintwork {

class ColorList;
class PictureArea;
class PictureScrollArea;

class TouchColouring : public Engine::Component {
public:
    // How long a press stays still before it sweeps: longer than a tap, short enough not to wait.
    static constexpr float LongPressSeconds = 0.35f;

    // --- configuration (before creation) ---
    PictureArea* pictureArea = nullptr;        // observer: reports the swept pixels
    PictureScrollArea* surface = nullptr;      // observer: the picture's pan-and-zoom surface
    ColorList* colorList = nullptr;            // observer: the selected colour
    std::function<void(int, int)> colourPixel; // the game's colouring of a tapped pixel (picture pixels)

    // Whether colouring by touch is on now (the setting).
    static bool IsOn();
    // Regions passed to colourPixel by the sweep in progress, or by the last one.
    int SweepRegionCount() const { return sweepRegionCount; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void Apply();
    void OnSweepStarted();
    void OnPixelSwept(int x, int y);

    float offDelay = 0; // the surface's own long-press delay, used with the setting off
    bool configured = false;
    int sweepColour = -1; // the colour selected when the sweep began; -1: no sweep
    int lastRegion = -1;  // the region last looked at, so a region is looked up once per pass
    int sweepRegionCount = 0;
    uint64_t settingsToken = 0;
};

} // namespace Cobaltine::Tintwork
