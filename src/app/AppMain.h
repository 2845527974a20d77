#pragma once
// The composition root's entry: finds the resources, sets the data directory, registers the
// scenes, opens the app (window or headless), loads the scene and runs the script or the frame loop.
#include "app/CommandLine.h"

#include <optional>
#include <string>

namespace Cobaltine::Tintwork {

// The window's remembered placement, in the data directory (desktop windows only).
inline constexpr const char* WindowPlacementFile = "window.json";
// The packaged catalogue of pictures.
inline constexpr const char* CatalogueResource = "catalogue.json";
// Prepares the level preview of the catalogue's first picture that opens (damaged ones are
// reported and passed over) and answers its id; none, with the reason logged, when there is no
// readable catalogue or none of its pictures opens.
std::optional<std::string> FirstCatalogueLevel();
// Whether the packaged UI font (or, failing it, another packaged font) opens; says so when none does.
bool PackagedFontOpens();

// Registers every scene the binary knows by name (idempotent).
void RegisterScenes();

// Returns the process exit code: 0 on success, 1 when the app cannot start, no picture of the
// catalogue opens, no font opens, the scene is unknown or the script fails.
int RunApp(const CommandLine& commandLine);

} // namespace Cobaltine::Tintwork
