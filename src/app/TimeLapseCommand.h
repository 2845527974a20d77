#pragma once
// The game binary's --export-gif FILE and --export-frames DIR (with --level ID): the time-lapse of
// the level written without a window. The order replayed is, with --script, the one the script
// coloured in this run, and otherwise the progress saved for the level in the data folder (the
// game's save file). The size is the picture's long side at 512 pixels, or fitted into --size.
// Prints "wrote the time-lapse of ID (...) to PATH" on stdout, or "tintwork: ..." on stderr.
// Main thread, inside the level preview scene (the app's renderer draws the region map).
#include "app/CommandLine.h"

#include <string>

namespace Engine {
class App;
class Clock;
} // namespace Engine

namespace Cobaltine::Tintwork {

// True when every export asked for was written.
bool RunTimeLapseExport(const CommandLine& cl, Engine::App& app, Engine::Clock& clock);
// An imported level's descriptor in the data folder when id names one and no packaged level or
// file has that name; otherwise the path as given.
std::string ResolveImportedLevel(const std::string& path);

} // namespace Cobaltine::Tintwork
