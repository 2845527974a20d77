/*
 * Registers a step that sends Escape and two checks that compare an ID from the script with what
 * the screen and popup managers report. The steps keep no state of their own: each check asks its
 * manager when it runs, and a manager that does not exist counts as nothing shown. A failed check
 * logs both the wanted and the found ID before it fails the run.
 */
#include "app/NavigationScriptSteps.h"

#include "common/Log.h"
#include "engine/sdl/InputDriver.h"
#include "engine/sdl/ScriptRunner.h"
#include "ui/popups/PopupManager.h"
#include "ui/screens/ScreenManager.h"

namespace Cobaltine::Tintwork {

using Engine::ScriptRunner;

void AddNavigationScriptSteps(ScriptRunner& runner) {
    runner.AddStep("back", "", "back", [](ScriptRunner::Context& c, const ScriptRunner::Args&) {
        return c.input.Key(Engine::KeyCode::Escape) ? ScriptRunner::StepResult::Continue
                                                    : ScriptRunner::StepResult::Stopped;
    });
    // A step added earlier is kept, so a scene with its own expect-screen has to register it
    // before this call.
    if (!runner.HasStep("expect-screen"))
        runner.AddStep("expect-screen", "w", "expect-screen ID",
                       [](ScriptRunner::Context&, const ScriptRunner::Args& a) {
                           const std::string current =
                               ScreenManager::Exists() ? ScreenManager::Instance()->CurrentScreenId() : "";
                           if (current == a.Word(0))
                               return ScriptRunner::StepResult::Continue;
                           LogError("[ScriptRunner] expect-screen " + a.Word(0) +
                                    ": the current screen is \"" + current + "\"");
                           return ScriptRunner::StepResult::Failed;
                       });
    runner.AddStep(
        "expect-popup", "w", "expect-popup ID", [](ScriptRunner::Context&, const ScriptRunner::Args& a) {
            std::string top = PopupManager::Exists() ? PopupManager::Instance()->TopPopupId() : "";
            // The empty ID becomes a word, since a script needs something to write for the case
            // without a popup.
            if (top.empty())
                top = "none";
            if (top == a.Word(0))
                return ScriptRunner::StepResult::Continue;
            LogError("[ScriptRunner] expect-popup " + a.Word(0) + ": the top popup is \"" + top + "\"");
            return ScriptRunner::StepResult::Failed;
        });
}

} // namespace Cobaltine::Tintwork
