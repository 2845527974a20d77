#pragma once
// The persistent data directory: $XDG_DATA_HOME/tintwork (or ~/.local/share/tintwork) on Linux,
// overridden by --data-dir. Whole-file reads and writes of names inside it.
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Storage {
public:
    static void SetDataDir(std::string dir);
    // Created on first use.
    static const std::string& DataDir();
    static std::optional<std::string> ReadFile(const std::string& path);
    // Writes a temporary file beside path, flushes it to disk, then renames it over path, so a
    // crash never leaves a torn file. False (and a log line) on failure; the old file stays.
    static bool WriteFileAtomic(const std::string& path, std::string_view bytes);
};

} // namespace Engine
