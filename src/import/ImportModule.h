#pragma once
// The entry point of the picture import module (built from import/compile/ into
// libtw_import_module.so): decoding a picture and compiling it into a level needs the level
// compiler's libraries (GEOS, potrace, librsvg with cairo and pango, libjpeg), which are opened only
// when the player imports a picture, on the import's worker thread, not at start.
//
// The module holds its own copies of the libraries below it (levels, common): its log lines reach
// the game's log through `log`, which it installs as its own sink.
#include "common/Log.h"
#include "import/PictureImporter.h"

#include <string_view>

namespace Cobaltine::Tintwork {

inline constexpr const char* ImportModuleFile = "libtw_import_module.so";
inline constexpr const char* ImportModuleEntry = "TintworkPreparePicture";
using ImportModuleLog = void (*)(LogLevel level, std::string_view message);
// PictureImporter::PrepareBytes's work, with its contract.
using ImportModulePrepare = void(const uint8_t* data, size_t size, const std::string& name,
                                 const ImportSettings& settings, const Authoring::CompileProgress& progress,
                                 ImportModuleLog log, PrepareOutcome& outcome);

} // namespace Cobaltine::Tintwork
