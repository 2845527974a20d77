#pragma once
// Script steps for the feedback of play on the game screen:
//   tap-region N               taps region N (its index in the level) at its number point, wherever
//                              the picture is panned and zoomed to
//   expect-shaking N|none      fails unless region N's number shakes now (none: no number shakes)
//   expect-sound ID N          fails unless N playbacks of the sound ID are live now
//   expect-reveal playing|done fails unless the finished picture's reveal is playing (or is not)
//   expect-darkened N yes|no   fails unless the highlight darkens region N (or does not)
//   find-rest                  presses "find the rest" (fails when the button is hidden) and waits
//                              for its zoom to end
//   expect-zoomed-on N         fails unless the picture is at its maximum zoom with region N's number
//                              point inside the picture's viewport
namespace Engine {
class ScriptRunner;
}

namespace Cobaltine::Tintwork {

void AddFeedbackScriptSteps(Engine::ScriptRunner& runner);

} // namespace Cobaltine::Tintwork
