/*
 * Holds one opened level between its preparation and the building of the scene, and gives scripts
 * the steps to play it. Prepare opens the level into a static slot, and Build moves it from there
 * into the preview, so Prepare has to succeed before each Build. The steps find the preview in the
 * running scene, turn a palette colour or picture pixel into a screen point and tap it through the
 * input driver.
 */
#include "app/LevelPreviewScene.h"

#include "common/Log.h"
#include "engine/Scene.h"
#include "engine/sdl/App.h"
#include "engine/sdl/InputDriver.h"
#include "engine/sdl/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "levels/LevelSaveData.h"
#include "picture/PicturePreview.h"

namespace Cobaltine::Tintwork {
namespace {
std::unique_ptr<LevelData>& Prepared() {
    static std::unique_ptr<LevelData> level;
    return level;
}

using Step = Engine::ScriptRunner::StepResult;

// Logs the missing preview itself, so tap-picture and expect-finished can fail without a message
// of their own.
PicturePreview* FindPreview(Engine::ScriptRunner::Context& c) {
    PicturePreview* preview = c.app.GetScene().FindComponent<PicturePreview>();
    if (!preview)
        LogError("[LevelPreview] There is no level preview in this scene.");
    return preview;
}

// Screen points are y-up; the input driver takes screenshot coordinates.
Step TapScreen(Engine::ScriptRunner::Context& c, Vec2 screen) {
    // With a window 1280 high, a y-up point at 1000 becomes 1280 - 1000 = 280 from the top.
    return c.input.Tap(screen.x, float(c.app.Height()) - screen.y) ? Step::Continue : Step::Stopped;
}
} // namespace

bool LevelPreviewScene::Prepare(const std::string& path) {
    std::string error;
    // Assigned before the test, so a failed call also drops a level prepared earlier and a later
    // Build cannot show the wrong one.
    Prepared() = PicturePreview::OpenLevel(path, error);
    if (!Prepared()) {
        LogError("[LevelPreview] Cannot open " + path + ": " + error);
        return false;
    }
    return true;
}

void LevelPreviewScene::Build(Engine::Scene& scene) {
    if (!Prepared()) {
        LogError("[LevelPreview] No level to preview; start with --level PATH.");
        return;
    }
    // The move empties the slot: a second Build without a new Prepare logs the error above and
    // builds nothing.
    PicturePreview::Build(scene, std::move(Prepared()));
}

void LevelPreviewScene::AddScriptSteps(Engine::ScriptRunner& runner) {
    runner.AddStep("tap-colour", "i", "tap-colour N", [](Engine::ScriptRunner::Context& c, const auto& a) {
        PicturePreview* preview = FindPreview(c);
        // Scripts count colours from 1 and the palette from 0, so tap-colour 1 asks for button 0.
        Engine::Button* button = preview ? preview->PaletteButton(a.Integer(0) - 1) : nullptr;
        if (!button) {
            LogError("[LevelPreview] There is no palette colour " + a.Word(0) + ".");
            return Step::Failed;
        }
        return TapScreen(c, button->Object().GetComponent<Engine::RectTransform>()->ScreenBounds().Center());
    });
    runner.AddStep("tap-picture", "ii", "tap-picture X Y",
                   [](Engine::ScriptRunner::Context& c, const auto& a) {
                       PicturePreview* preview = FindPreview(c);
                       if (!preview)
                           return Step::Failed;
                       return TapScreen(c, preview->PictureToScreen(a.Integer(0), a.Integer(1)));
                   });
    runner.AddStep("expect-finished", "", "expect-finished",
                   [](Engine::ScriptRunner::Context& c, const auto&) {
                       PicturePreview* preview = FindPreview(c);
                       if (!preview)
                           return Step::Failed;
                       if (preview->Finished())
                           return Step::Continue;
                       // Regions with a negative colour index take no colour and are left out of
                       // the total: indices 0, -1 and 2 give 2. The count serves the message
                       // alone; Finished has already decided the result.
                       size_t colourable = 0;
                       for (const Region& r : preview->Level().LevelFileData()->regions)
                           colourable += r.colorIndex >= 0;
                       LogError("[LevelPreview] The picture is not finished: " +
                                std::to_string(preview->Level().LevelSaveData()->coloredRegions.Size()) +
                                " of " + std::to_string(colourable) + " regions are coloured.");
                       return Step::Failed;
                   });
}

} // namespace Cobaltine::Tintwork
