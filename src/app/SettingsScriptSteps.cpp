/*
 * Adds one step that changes a setting and one that checks it; both first turn the script's two
 * words into a setting and a value through Resolve. Resolve yields either that pair or a failure
 * already logged under the step's name, which the steps return as it is. Changing a setting needs
 * a live GameSettings instance.
 */
#include "app/SettingsScriptSteps.h"
#include "app/ScriptStepSupport.h"

#include "engine/sdl/ScriptRunner.h"
#include "game/GameSettings.h"

#include <optional>

namespace Cobaltine::Tintwork {
namespace {
using namespace ScriptSteps;

// The setting and value a step names, or a failure that says which word is wrong.
bool Resolve(const char* step, const Args& a, const SettingInfo*& info, int& value, Step& failed) {
    info = GameSettings::FindByKey(a.Word(0));
    if (!info) {
        failed = Fail(std::string(step) + ": there is no setting " + a.Word(0) + ".");
        return false;
    }
    // Looked up after the key, because the value names that are accepted depend on the setting
    // found.
    const std::optional<int> v = GameSettings::ValueFromName(*info, a.Word(1));
    if (!v) {
        failed = Fail(std::string(step) + ": " + a.Word(1) + " is not a value of " + a.Word(0) + ".");
        return false;
    }
    value = *v;
    return true;
}
} // namespace

void AddSettingsScriptSteps(Engine::ScriptRunner& runner) {
    runner.AddStep("setting", "ww", "setting KEY VALUE", [](Context&, const Args& a) {
        const SettingInfo* info = nullptr;
        int value = 0;
        // Resolve overwrites this whenever it returns false.
        Step failed = Step::Failed;
        if (!Resolve("setting", a, info, value, failed))
            return failed;
        // Tested after the words, so a misspelt key is reported even in a scene without settings.
        if (!GameSettings::Exists())
            return Fail("setting: this scene has no settings.");
        GameSettings::Instance()->Set(info->setting, value);
        return Step::Continue;
    });
    runner.AddStep("expect-setting", "ww", "expect-setting KEY VALUE", [](Context&, const Args& a) {
        const SettingInfo* info = nullptr;
        int value = 0;
        Step failed = Step::Failed;
        if (!Resolve("expect-setting", a, info, value, failed))
            return failed;
        const int held = GameSettings::Value(info->setting);
        if (held == value)
            return Step::Continue;
        // The held value is turned back into its name, so the message speaks in the words a script
        // would use.
        return Fail("expect-setting: " + a.Word(0) + " is " + GameSettings::ValueName(*info, held) +
                    ", not " + a.Word(1) + ".");
    });
}

} // namespace Cobaltine::Tintwork
