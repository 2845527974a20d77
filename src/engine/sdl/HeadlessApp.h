#pragma once
// The headless harness for tests and scripted runs: an App on the software renderer over an
// offscreen surface, dummy audio, a FixedClock, and the gestures of InputDriver. Build a scene in
// GetScene(), Step frames, inject taps and drags at screenshot pixels, read the frame back.
//
//   Engine::HeadlessApp app(320, 480);
//   BuildMyScene(app.GetScene());
//   app.Step();
//   app.Tap(160, 240);
//   Engine::Rgba8 c = app.Capture().GetPixel(10, 10);
#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/sdl/App.h"
#include "engine/sdl/InputDriver.h"

#include <memory>
#include <string>

namespace Engine {

class HeadlessApp {
public:
    // Ok() is false (and the reason logged) when SDL cannot start.
    explicit HeadlessApp(int width = 540, int height = 960, double frameSeconds = 1.0 / 60.0);
    explicit HeadlessApp(const AppOptions& options, double frameSeconds = 1.0 / 60.0);
    ~HeadlessApp();

    bool Ok() const { return app != nullptr; }
    App& GetApp() { return *app; }
    Scene& GetScene() { return app->GetScene(); }
    FixedClock& Clock() { return clock; }
    InputDriver& Driver() { return *driver; }
    int Width() const { return app->Width(); }
    int Height() const { return app->Height(); }

    // Frames with the fixed clock; false once the app wants to stop.
    bool Step(int frames = 1) { return driver->Frames(frames); }
    bool StepSeconds(double seconds) { return driver->Seconds(seconds); }

    bool Tap(float x, float y) { return driver->Tap(x, y); }
    bool Press(float x, float y) { return driver->Press(x, y); }
    bool Release(float x, float y) { return driver->Release(x, y); }
    bool Move(float x, float y) { return driver->Move(x, y); }
    bool Drag(float x1, float y1, float x2, float y2, double seconds) {
        return driver->Drag(x1, y1, x2, y2, seconds);
    }
    bool Pinch(float cx, float cy, float from, float to, double seconds) {
        return driver->Pinch(cx, cy, from, to, seconds);
    }
    bool Wheel(float x, float y, float steps) { return driver->Wheel(x, y, steps); }
    bool Key(KeyCode key) { return driver->Key(key); }

    // The last frame drawn (rows top first).
    Image Capture() { return app->ReadFrame(); }
    // The last frame as a PNG; false (and a log line) when it cannot be written.
    bool SaveScreenshot(const std::string& path);

private:
    FixedClock clock;
    std::unique_ptr<App> app;
    std::unique_ptr<InputDriver> driver;
};

} // namespace Engine
