#pragma once
// Gestures played into a running App, frame by frame, through the real input path (SDL events,
// translation, Input queue, event system). Coordinates are frame pixels with a top-left origin, as
// read off a screenshot; durations are scene seconds on the given clock, so the same gestures run
// deterministically on a FixedClock and at human speed in a window.
//
// Every gesture returns false as soon as the app wants to stop (the remaining frames are skipped).
#include "common/Types.h"
#include "engine/Clock.h"
#include "engine/ui/Input.h"

namespace Engine {

class App;

class InputDriver {
public:
    InputDriver(App& app, Clock& clock) : app(app), clock(clock) {}

    bool Frames(int n);
    // Frames until at least this much scene time has passed (at least one frame when > 0).
    bool Seconds(double seconds);

    // Mouse (pointer 0): press and release in two successive frames.
    bool Tap(float x, float y);
    bool Press(float x, float y);
    bool Release(float x, float y);
    bool Move(float x, float y);
    // Press at the start, moves every frame for the duration, release at the end.
    bool Drag(float x1, float y1, float x2, float y2, double seconds);
    // Two fingers on a horizontal line through the centre, fromDistance apart at the start and
    // toDistance apart at the end.
    bool Pinch(float cx, float cy, float fromDistance, float toDistance, double seconds);
    bool Wheel(float x, float y, float steps);
    // Key down in one frame, up in the next.
    bool Key(KeyCode key);
    // Key down, held for the duration (scene seconds, at least one frame), then up.
    bool HoldKey(KeyCode key, double seconds);

private:
    bool Frame();

    App& app;
    Clock& clock;
};

} // namespace Engine
