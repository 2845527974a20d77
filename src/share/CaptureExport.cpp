/*
 * Drives the app's frame loop by hand until a level is loaded and its capture has arrived, then
 * encodes the capture and writes it to a file. The script step and the active-level call both end
 * in CaptureToPng, which blocks its caller while frames run. Loading and capturing have separate
 * frame limits.
 */
#include "share/CaptureExport.h"

#include "common/Log.h"
#include "engine/gfx/Texture.h"
#include "engine/sdl/App.h"
#include "engine/sdl/ScriptRunner.h"
#include "game/GameManager.h"
#include "levels/LevelData.h"
#include "share/ScreenshotManager.h"

#include <fstream>

namespace Cobaltine::Tintwork {

ScreenshotManager& CaptureExport::Ensure(Engine::App& app) {
    // A manager that belongs to another scene is passed over, and a new one is built into the
    // app's scene.
    if (ScreenshotManager::Exists())
        if (ScreenshotManager* m = ScreenshotManager::Instance(); m && &m->GetScene() == &app.GetScene())
            return *m;
    return ScreenshotManager::Build(app.GetScene());
}

bool CaptureExport::CaptureToPng(Engine::App& app, Engine::Clock& clock, LevelData& level,
                                 const std::string& path) {
    // No frame runs if the file is already loaded. RunFrame returning false ends the wait early,
    // and the check below then decides.
    for (int i = 0; i < MaxFrames && !level.LevelFileData(); ++i)
        if (!app.RunFrame(clock))
            break;
    if (!level.LevelFileData()) {
        LogError("[CaptureExport] The level " + level.Id() + " did not load; nothing to export.");
        return false;
    }
    ScreenshotManager& manager = Ensure(app);
    std::unique_ptr<Engine::Texture> capture;
    // Separate from capture, because an answer can be a null texture: that must end the wait too,
    // not use up all the frames.
    bool answered = false;
    if (!manager.GetShareableTexture(&level, [&](std::unique_ptr<Engine::Texture> t) {
            capture = std::move(t);
            answered = true;
        }))
        return false;
    for (int i = 0; i < MaxFrames && !answered; ++i)
        if (!app.RunFrame(clock))
            break;
    if (!capture) {
        LogError("[CaptureExport] The capture of " + level.Id() + " failed.");
        return false;
    }
    const std::vector<uint8_t> png = capture->Pixels().EncodePng(false);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    out.close();
    // Tested after close, which flushes: a full disk may show up only there. A failed open also
    // ends here, as the stream stays in its failed state.
    if (png.empty() || !out) {
        LogError("[CaptureExport] Cannot write " + path);
        return false;
    }
    LogInfo("[CaptureExport] Wrote the capture of " + level.Id() + " (" + std::to_string(capture->Width()) +
            " x " + std::to_string(capture->Height()) + ") to " + path);
    return true;
}

bool CaptureExport::CaptureActiveLevel(Engine::App& app, Engine::Clock& clock, const std::string& path) {
    LevelData* level = GameManager::Exists() ? GameManager::Instance()->ActiveLevelData() : nullptr;
    if (!level) {
        LogError("[CaptureExport] No level is being played; nothing to capture.");
        return false;
    }
    return CaptureToPng(app, clock, *level, path);
}

void CaptureExport::AddScriptSteps(Engine::ScriptRunner& runner) {
    // The step runs the frames itself and returns when the PNG is written or has failed, so the
    // next step finds the file complete.
    runner.AddStep("capture", "w", "capture PATH", [](Engine::ScriptRunner::Context& c, const auto& a) {
        return CaptureActiveLevel(c.app, c.clock, a.Word(0)) ? Engine::ScriptRunner::StepResult::Continue
                                                             : Engine::ScriptRunner::StepResult::Failed;
    });
}

} // namespace Cobaltine::Tintwork
