/*
 * Gives the step files one way to fail, a fresh lookup of the game screen on each call, and a tap
 * at a y-up point.
 */
#include "app/ScriptStepSupport.h"

#include "common/Log.h"
#include "engine/Scene.h"
#include "engine/sdl/App.h"
#include "engine/sdl/InputDriver.h"
#include "ui/game/GameScreen.h"

namespace Cobaltine::Tintwork::ScriptSteps {

Step Fail(const std::string& message) {
    LogError("[GameScript] " + message);
    return Step::Failed;
}

GameScreen* Screen(Context& c) {
    return c.app.GetScene().FindComponent<GameScreen>(true);
}

Step TapScreen(Context& c, Vec2 screen) {
    // With an app height of 800, y = 100 is tapped at 700.
    return Go(c.input.Tap(screen.x, float(c.app.Height()) - screen.y));
}

} // namespace Cobaltine::Tintwork::ScriptSteps
