/*
 * Runs an App with the headless option forced on and an InputDriver that steps it on a fixed
 * clock. The driver is made only when App::Create succeeds, so Ok() has to be checked before
 * stepping, sending gestures or capturing.
 */
#include "engine/sdl/HeadlessApp.h"

#include "common/Log.h"

namespace Engine {

namespace {
AppOptions HeadlessOptions(int width, int height) {
    AppOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    return o;
}
} // namespace

HeadlessApp::HeadlessApp(int width, int height, double frameSeconds)
    : HeadlessApp(HeadlessOptions(width, height), frameSeconds) {}

HeadlessApp::HeadlessApp(const AppOptions& options, double frameSeconds) : clock(frameSeconds) {
    AppOptions o = options;
    // Overrides the caller's options, whatever they ask for.
    o.headless = true;
    app = App::Create(o);
    if (app)
        driver = std::make_unique<InputDriver>(*app, clock);
}

HeadlessApp::~HeadlessApp() {
    // The driver was built on the app, so it goes first.
    driver.reset();
    app.reset();
}

bool HeadlessApp::SaveScreenshot(const std::string& path) {
    if (!Capture().SavePng(path)) {
        Cobaltine::LogError("[HeadlessApp] Cannot write the screenshot " + path);
        return false;
    }
    return true;
}

} // namespace Engine
