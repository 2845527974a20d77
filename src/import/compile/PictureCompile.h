#pragma once
// The part of an import that needs the level compiler: detect the format, decode at the level size,
// pick the mode (flat art, or a photo reduced to a few colours), compile and check. Linked into the
// import module only (the game reaches it through PictureImporter::PrepareBytes).
#include "import/PictureImporter.h"

namespace Cobaltine::Tintwork {

class PictureCompile {
public:
    static PrepareOutcome Prepare(const uint8_t* data, size_t size, const std::string& name,
                                  const ImportSettings& settings, const Authoring::CompileProgress& progress);
};

} // namespace Cobaltine::Tintwork
