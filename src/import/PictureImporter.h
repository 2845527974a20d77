#pragma once
// Turns a file the player gives (PNG, JPEG or SVG) into one of their own levels: read (at most
// MaxFileBytes), decode at the level size, pick the mode (flat art, or a photo reduced to a few
// colours), compile, check, and add to ImportedLevels. A file that is broken, hostile (a header
// announcing an enormous picture, an SVG referring to outside files) or not a picture is refused
// with a sentence saying why, and nothing is written. The decoding and compiling are in the import
// module (import/ImportModule.h), opened by the first import; without it every import is refused
// with a sentence naming the missing module. Runs on the calling thread (the game
// prepares on a worker, ImportWorker, and keeps the result on the main thread); the compile takes
// about a second for a 12-megapixel photo.
#include "authoring/CompileProgress.h"
#include "engine/Image.h"
#include "import/ImportedLevels.h"

#include <optional>
#include <string>
#include <utility>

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

// A picture made into a level but not kept yet: what the player looks at before accepting it.
struct PreparedPicture {
    LevelFileData level;
    ImportedLevel entry; // every field but the id (given when it is kept)
    // Photos: the flat picture the level was cut from (its colours and outlines, 8-bit RGBA, row 0
    // the top), which shows what the finished level looks like. Empty for art.
    Engine::Image preview;
};

struct PrepareOutcome {
    std::optional<PreparedPicture> picture; // none when refused or stopped
    std::string error;                      // why it was refused
    bool stopped = false;                   // the progress function asked to stop

    static PrepareOutcome Refused(std::string why) {
        PrepareOutcome out;
        out.error = std::move(why);
        return out;
    }
    static PrepareOutcome Stopped() {
        PrepareOutcome out;
        out.stopped = true;
        out.error = "the import was cancelled";
        return out;
    }
};

class PictureImporter {
public:
    static constexpr size_t MaxFileBytes = 64u << 20;
    static constexpr int DefaultPhotoColors = 24;
    // Shares of the work for the progress report, from the times of each part for art and for a
    // 6-megapixel photo: reading the file, decoding it at the level size (a large photo's scaling is
    // much of it), compiling, and checking the level made (every region's tap point).
    static constexpr float ReadShare = 0.02f;
    static constexpr float DecodeDone = 0.18f;
    static constexpr float CompileDone = 0.9f;

    // Prepare and Keep in one go.
    static ImportOutcome ImportFile(const std::string& path, ImportedLevels& store,
                                    const ImportSettings& settings);
    static ImportOutcome ImportBytes(const uint8_t* data, size_t size, const std::string& name,
                                     ImportedLevels& store, const ImportSettings& settings);

    // Reads, decodes and compiles the file, writing nothing: safe on any thread (it touches no
    // store). progress hears the fraction done (reading, decoding, then the compiler's stages) and
    // stops the work by answering false; a stopped preparation leaves nothing behind.
    static PrepareOutcome Prepare(const std::string& path, const ImportSettings& settings,
                                  const Authoring::CompileProgress& progress = {});
    static PrepareOutcome PrepareBytes(const uint8_t* data, size_t size, const std::string& name,
                                       const ImportSettings& settings,
                                       const Authoring::CompileProgress& progress = {});
    // Gives the picture a fresh id and adds it to the store (the store's thread).
    static ImportOutcome Keep(PreparedPicture picture, ImportedLevels& store);
};

} // namespace Cobaltine::Tintwork
