#pragma once
// What the game scene's script steps share: the runner's types under short names, the failure that
// logs the reason under the game script's tag, and the game screen the steps act on. Every step file
// of src/app uses these, so a failure reads the same whichever step file added the step.
#include "common/Types.h"
#include "engine/sdl/ScriptRunner.h"

#include <string>

namespace Cobaltine::Tintwork {
class GameScreen;
}

namespace Cobaltine::Tintwork::ScriptSteps {

using Context = Engine::ScriptRunner::Context;
using Args = Engine::ScriptRunner::Args;
using Step = Engine::ScriptRunner::StepResult;

// Logs "[GameScript] <message>" and fails the run.
Step Fail(const std::string& message);

// Continue while the app runs, Stopped once an input step saw it stop.
inline Step Go(bool running) {
    return running ? Step::Continue : Step::Stopped;
}

// The game screen of the scene now, or none (the library, another scene).
GameScreen* Screen(Context& c);

// A tap at a screen point (y-up); the input driver takes screenshot coordinates (y-down).
Step TapScreen(Context& c, Vec2 screen);

} // namespace Cobaltine::Tintwork::ScriptSteps
