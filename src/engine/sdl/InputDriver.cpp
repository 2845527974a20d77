/*
 * Plays mouse, finger, wheel and key gestures by queuing events on the app and then running
 * frames, so the scene reacts to them as it goes. The timed gestures measure progress in scene
 * time, not in frames counted. A false result from a frame ends the gesture at once, so its later
 * events, including a release, are not pushed.
 */
#include "engine/sdl/InputDriver.h"

#include "engine/sdl/App.h"

#include <algorithm>

namespace Engine {

bool InputDriver::Frame() {
    return app.RunFrame(clock);
}

bool InputDriver::Frames(int n) {
    for (int i = 0; i < n; ++i)
        if (!Frame())
            return false;
    return true;
}

bool InputDriver::Seconds(double seconds) {
    // Only the difference from this start counts. A duration of zero or less returns true without
    // running a frame.
    const double start = app.GetScene().Time();
    // A tiny epsilon keeps a fixed step from needing an extra frame through rounding.
    while (app.GetScene().Time() - start < seconds - 1e-9)
        if (!Frame())
            return false;
    return true;
}

bool InputDriver::Tap(float x, float y) {
    return Press(x, y) && Release(x, y);
}

bool InputDriver::Press(float x, float y) {
    // The move comes first so the pointer is already at the spot when the button goes down; one
    // frame then sees both.
    app.PushMouse(App::Press::Move, x, y);
    app.PushMouse(App::Press::Down, x, y);
    return Frame();
}

bool InputDriver::Release(float x, float y) {
    app.PushMouse(App::Press::Up, x, y);
    return Frame();
}

bool InputDriver::Move(float x, float y) {
    app.PushMouse(App::Press::Move, x, y);
    return Frame();
}

bool InputDriver::Drag(float x1, float y1, float x2, float y2, double seconds) {
    if (!Press(x1, y1))
        return false;
    const double start = app.GetScene().Time();
    for (;;) {
        // Share of the duration elapsed; a duration of zero or less counts as complete, which
        // avoids the division. From x 100 to 300 over 2 s, 0.5 s gives t = 0.25 and x = 150.
        const double t = seconds > 0 ? (app.GetScene().Time() - start) / seconds : 1.0;
        if (t >= 1.0 - 1e-9)
            break;
        app.PushMouse(App::Press::Move, x1 + (x2 - x1) * float(t), y1 + (y2 - y1) * float(t));
        if (!Frame())
            return false;
    }
    // The loop ends without pushing the end point, so it is pushed here, in the same frame as the
    // release.
    app.PushMouse(App::Press::Move, x2, y2);
    return Release(x2, y2);
}

bool InputDriver::Pinch(float cx, float cy, float from, float to, double seconds) {
    app.PushFinger(App::Press::Down, 1, cx - from / 2, cy);
    app.PushFinger(App::Press::Down, 2, cx + from / 2, cy);
    if (!Frame())
        return false;
    const double start = app.GetScene().Time();
    for (;;) {
        const double t = seconds > 0 ? (app.GetScene().Time() - start) / seconds : 1.0;
        // The clamp stops a late frame from overshooting the final distance. From 100 to 200 at t
        // = 0.5, d is 150 and the fingers sit 75 either side of cx. The end test comes after the
        // frame, so the final distance gets its own frame before the fingers lift.
        const float d = from + (to - from) * float(std::min(1.0, t));
        app.PushFinger(App::Press::Move, 1, cx - d / 2, cy);
        app.PushFinger(App::Press::Move, 2, cx + d / 2, cy);
        if (!Frame())
            return false;
        if (t >= 1.0 - 1e-9)
            break;
    }
    app.PushFinger(App::Press::Up, 1, cx - to / 2, cy);
    app.PushFinger(App::Press::Up, 2, cx + to / 2, cy);
    return Frame();
}

bool InputDriver::Wheel(float x, float y, float steps) {
    app.PushMouse(App::Press::Move, x, y);
    app.PushWheel(x, y, steps);
    return Frame();
}

bool InputDriver::Key(KeyCode key) {
    app.PushKey(key, true);
    if (!Frame())
        return false;
    app.PushKey(key, false);
    return Frame();
}

bool InputDriver::HoldKey(KeyCode key, double seconds) {
    app.PushKey(key, true);
    // The frame that delivers the key press runs before timing starts, so it comes on top of the
    // duration.
    if (!Frame() || !Seconds(seconds))
        return false;
    app.PushKey(key, false);
    return Frame();
}

} // namespace Engine
