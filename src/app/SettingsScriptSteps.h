#pragma once
// Script steps for the player's settings of the game scene:
//   setting KEY VALUE          sets a setting, as its row in the settings popup would
//   expect-setting KEY VALUE   fails the run unless the setting has that value
// KEY is a setting's save key ("colour_by_touch", "number_size", ...); VALUE is on or off for a
// switch and an option id for a choice ("end", "large", ...). An unknown key or value fails the run.
namespace Engine {
class ScriptRunner;
}

namespace Cobaltine::Tintwork {

void AddSettingsScriptSteps(Engine::ScriptRunner& runner);

} // namespace Cobaltine::Tintwork
