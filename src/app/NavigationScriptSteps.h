#pragma once
// Script steps for any scene with screens and popups:
//   back               the back key (Escape), one frame down and one up
//   expect-screen ID   fails the run unless ID is the current screen
//   expect-popup ID    fails the run unless ID is the top open popup ("none": no popup is open)
// The two checks are added only when the runner has none yet (a scene's own, which may know more,
// such as sub-screens, wins).
namespace Engine {
class ScriptRunner;
}

namespace Cobaltine::Tintwork {

void AddNavigationScriptSteps(Engine::ScriptRunner& runner);

} // namespace Cobaltine::Tintwork
