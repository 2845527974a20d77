#pragma once
// Script steps for the player's own pictures (a file is given with the platform step "drop FILE"):
//   expect-import working|preview|refused|done|none   the import popup's stage ("none": it is closed)
//   expect-my-pictures ID,ID,...|none                 the levels of the My Pictures category, in order
namespace Engine {
class ScriptRunner;
}

namespace Cobaltine::Tintwork {

void AddMyPicturesScriptSteps(Engine::ScriptRunner& runner);

} // namespace Cobaltine::Tintwork
