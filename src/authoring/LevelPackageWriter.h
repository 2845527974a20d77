#pragma once
// Writes a compiled level in the packaged-resource layout: DIR/levels/<id>.txt holds the
// descriptor (the id, a line feed, then "levels/<id>", with no final line feed) and
// DIR/levels/<id>_bytes the binary level file. Each file is written under a temporary name in the
// same folder and renamed into place, so a reader never sees a partial level file; the binary file
// is renamed before the descriptor that names it.
#include "levels/LevelFileData.h"

#include <string>

namespace Authoring {

class LevelPackageWriter {
public:
    // Level ids become file names and save keys: letters, digits, '_', '-' and '.', not starting
    // with '.', at most 100 characters (so never ';' or a path separator).
    static bool IsValidId(const std::string& id);
    static std::string DescriptorText(const std::string& id);
    // False with error set on an invalid id or an I/O failure (nothing partial is left behind).
    static bool Write(const Cobaltine::Tintwork::LevelFileData& level, const std::string& id,
                      const std::string& outputDirectory, std::string& error);
    // Writes bytes to path through a temporary file in the same folder and a rename.
    static bool WriteAtomically(const std::string& path, const void* data, size_t size, std::string& error);
};

} // namespace Authoring
