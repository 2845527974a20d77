/*
 * Adds two script checks for the player's own pictures, one on the import popup and one on the
 * list of imported levels. Both turn the present state into a single word or a comma-separated
 * list and compare it exactly with the script's argument. They look at the state once and do not
 * wait, so a script has to give a running import time before it expects the next stage.
 */
#include "app/MyPicturesScriptSteps.h"
#include "app/ScriptStepSupport.h"

#include "engine/Scene.h"
#include "engine/sdl/App.h"
#include "engine/sdl/ScriptRunner.h"
#include "game/GameManager.h"
#include "ui/import/ImportPopup.h"
#include "ui/import/MyPictures.h"

namespace Cobaltine::Tintwork {
namespace {
using namespace ScriptSteps;

std::string StageName(const ImportPopup& popup) {
    // Tested before the stage, since a closed popup still has a stage value, which would be
    // reported as if it were on screen.
    if (!popup.IsOpen())
        return "none";
    switch (popup.GetStage()) {
    case ImportPopup::Stage::Working:
        return "working";
    case ImportPopup::Stage::Preview:
        return "preview";
    case ImportPopup::Stage::Refused:
        return "refused";
    case ImportPopup::Stage::Done:
        return "done";
    }
    return "?";
}
} // namespace

void AddMyPicturesScriptSteps(Engine::ScriptRunner& runner) {
    runner.AddStep("expect-import", "w", "expect-import working|preview|refused|done|none",
                   [](Context& c, const Args& a) {
                       auto* pictures = c.app.GetScene().FindComponent<MyPictures>(true);
                       if (!pictures)
                           return Fail("expect-import: this scene takes no pictures.");
                       const std::string stage = StageName(pictures->Dialog());
                       if (stage == a.Word(0))
                           return Step::Continue;
                       return Fail("expect-import: the import popup is \"" + stage + "\", not \"" +
                                   a.Word(0) + "\".");
                   });
    runner.AddStep(
        "expect-my-pictures", "w", "expect-my-pictures ID,ID,...|none", [](Context&, const Args& a) {
            std::string ids;
            if (GameManager::Exists()) {
                GameManager& game = *GameManager::Instance();
                const int index = game.CategoryIndex(MyPictures::CategoryName);
                // A missing game manager, a missing category (a negative index) and an empty
                // category all end as none. The ids keep the category's order, so a script must
                // list them in that order: a,b does not match b,a.
                if (index >= 0)
                    for (LevelData* level : game.CategoryLevels(size_t(index)))
                        ids += (ids.empty() ? "" : ",") + level->Id();
            }
            if (ids.empty())
                ids = "none";
            if (ids == a.Word(0))
                return Step::Continue;
            return Fail("expect-my-pictures: My Pictures holds " + ids + ", not " + a.Word(0) + ".");
        });
}

} // namespace Cobaltine::Tintwork
