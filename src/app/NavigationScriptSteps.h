#pragma once
// Script steps for any scene with screens and popups:
//   back               the back key (Escape), one frame down and one up
//   expect-screen ID   fails the run unless ID is the current screen
//   expect-popup ID    fails the run unless ID is the top open popup ("none": no popup is open)
namespace Engine {
class ScriptRunner;
}

namespace Cobaltine::Tintwork {

void AddNavigationScriptSteps(Engine::ScriptRunner& runner);

} // namespace Cobaltine::Tintwork
