#pragma once
// The composition root's entry: finds the resources, sets the data directory, registers the
// scenes, opens the app (window or headless), loads the scene and runs the script or the frame loop.
#include "app/CommandLine.h"

#include <optional>
#include <string>

namespace Cobaltine::Tintwork {

// The scene opened when neither a scene nor a level is named and there is no catalogue.
inline constexpr const char* DefaultScene = "ui-gallery";
// The packaged catalogue of pictures.
inline constexpr const char* CatalogueResource = "catalogue.json";
// The id of the catalogue's first picture; none without a readable catalogue.
std::optional<std::string> FirstCatalogueLevel();

// Registers every scene the binary knows by name (idempotent).
void RegisterScenes();

// Returns the process exit code: 0 on success, 1 when the app cannot start, the scene is unknown
// or the script fails.
int RunApp(const CommandLine& commandLine);

} // namespace Cobaltine::Tintwork
