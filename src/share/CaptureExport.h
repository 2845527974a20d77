#pragma once
// The capture of a level written to a PNG file without the share buttons: the script step
// "capture PATH" (the active level of the game manager, in its current state) and the export of
// `tintwork --level ID --export-png FILE`. Both go through the ScreenshotManager of the running
// scene (built into the scene when it has none) and write 24-bit RGB PNG files.
#include <string>

namespace Engine {
class App;
class Clock;
class ScriptRunner;
} // namespace Engine

namespace Cobaltine::Tintwork {

class LevelData;
class ScreenshotManager;

struct CaptureExport {
    // Frames the export waits at most for the level's file to be loaded (a load manager parses it
    // on a worker) and for the capture to arrive.
    static constexpr int MaxFrames = 600;

    // The scene's registered ScreenshotManager, or a new one built into the scene.
    static ScreenshotManager& Ensure(Engine::App& app);
    // Captures the level (waiting for its file to be loaded) and writes the PNG; false, logged,
    // when the level never loads, the capture fails or the file cannot be written.
    static bool CaptureToPng(Engine::App& app, Engine::Clock& clock, LevelData& level,
                             const std::string& path);
    // The same for the game manager's active level.
    static bool CaptureActiveLevel(Engine::App& app, Engine::Clock& clock, const std::string& path);
    // Adds the step "capture PATH".
    static void AddScriptSteps(Engine::ScriptRunner& runner);
};

} // namespace Cobaltine::Tintwork
