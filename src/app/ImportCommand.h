#pragma once
// The game binary's --import FILE and --remove-import ID: the player's own pictures, kept in the
// data folder (ImportedLevels). Main thread, before any window opens.
#include "app/CommandLine.h"

#include <optional>
#include <string>

namespace Cobaltine::Tintwork {

struct ImportCommandStatus {
    std::optional<int> exitCode;          // set when the run ends here (headless, a removal, or a refusal)
    std::optional<std::string> levelPath; // the descriptor of the level made, to open
};

// Prints "imported NAME as ID: PATH (...)" on stdout, or "tintwork: cannot import FILE: WHY" on
// stderr.
ImportCommandStatus RunImportCommand(const CommandLine& cl);

} // namespace Cobaltine::Tintwork
