#pragma once
// Turns a file the player gives (PNG, JPEG or SVG) into one of their own levels: read (at most
// MaxFileBytes), decode at the level size, pick the mode (flat art, or a photo reduced to a few
// colours), compile, check, and add to ImportedLevels. A file that is broken, hostile (a header
// announcing an enormous picture, an SVG referring to outside files) or not a picture is refused
// with a sentence saying why, and nothing is written. Runs on the calling thread (the game calls
// it from a worker); the compile takes about a second for a 12-megapixel photo.
#include "import/ImportedLevels.h"

#include <optional>
#include <string>

namespace Cobaltine::Tintwork {

enum class ImportMode {
    Auto,  // photos (rasters of very many colours) in photo mode, the rest as art
    Art,   // flat art: outlines found when drawn, regions inset when there are none
    Photo, // photo mode with ImportSettings::photoColors colours
};

struct ImportSettings {
    ImportMode mode = ImportMode::Auto;
    int photoColors = 24; // the game offers 12, 24 and 36
    int size = 1024;      // longest side of the level, pixels
};

struct ImportOutcome {
    std::optional<ImportedLevel> level; // none when refused
    std::string error;                  // why it was refused
};

class PictureImporter {
public:
    static constexpr size_t MaxFileBytes = 64u << 20;
    static constexpr int DefaultPhotoColors = 24;

    static ImportOutcome ImportFile(const std::string& path, ImportedLevels& store,
                                    const ImportSettings& settings);
    static ImportOutcome ImportBytes(const uint8_t* data, size_t size, const std::string& name,
                                     ImportedLevels& store, const ImportSettings& settings);
};

} // namespace Cobaltine::Tintwork
