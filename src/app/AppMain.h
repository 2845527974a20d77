#pragma once
// The composition root's entry: finds the resources, sets the data directory, registers the
// scenes, opens the app (window or headless), loads the scene and runs the script or the frame loop.
#include "app/CommandLine.h"

namespace Cobaltine::Tintwork {

// The scene opened when none is named.
inline constexpr const char* DefaultScene = "ui-gallery";

// Registers every scene the binary knows by name (idempotent).
void RegisterScenes();

// Returns the process exit code: 0 on success, 1 when the app cannot start, the scene is unknown
// or the script fails.
int RunApp(const CommandLine& commandLine);

} // namespace Cobaltine::Tintwork
