/*
 * Makes a checked level and its index entry out of a picture's bytes, in a fixed order: detect,
 * decode, choose the mode, compile, check, fill in the entry. A stage that fails or is stopped
 * returns at once, so an outcome holds a picture only when every stage has passed. Three progress
 * spans join end to end, 0.02 to 0.18, 0.18 to 0.9 and 0.9 to 1, so the reported fraction carries
 * on from the file reading.
 */
#include "import/compile/PictureCompile.h"

#include "authoring/LevelCompiler.h"
#include "authoring/PhotoQuantizer.h"
#include "authoring/PictureDecoder.h"
#include "levels/LevelChecks.h"

#include <filesystem>

namespace Cobaltine::Tintwork {

namespace {

// Counted in bytes, not characters.
constexpr size_t MaxNameLength = 60;

// Drops the folders and the last extension only: "trips/beach.day.jpg" gives "beach.day".
std::string DisplayName(const std::string& path) {
    std::string name = std::filesystem::path(path).stem().string();
    if (name.size() > MaxNameLength)
        name.resize(MaxNameLength);
    return name.empty() ? "My picture" : name;
}

} // namespace

PrepareOutcome PictureCompile::Prepare(const uint8_t* data, size_t size, const std::string& name,
                                       const ImportSettings& settings,
                                       const Authoring::CompileProgress& progress) {
    using Authoring::PictureDecoder;
    // The format is judged from the bytes; the name's extension plays no part.
    const auto format = PictureDecoder::Detect(data, size);
    if (format == PictureDecoder::Format::Unknown)
        return PrepareOutcome::Refused("this file is not a picture: PNG, JPEG and SVG files can be imported");
    Authoring::ProgressSpan decoding(&progress, PictureImporter::ReadShare, PictureImporter::DecodeDone);
    if (!decoding(0))
        return PrepareOutcome::Stopped();
    std::string error;
    auto image = PictureDecoder::Decode(data, size, settings.size, error);
    if (!image)
        return PrepareOutcome::Refused(error);
    if (!decoding(1))
        return PrepareOutcome::Stopped();

    // In Auto a raster becomes a photo only above PhotoColorCount colours; exactly that many is
    // still art. An SVG is treated as a photo only when the settings ask for it.
    bool photo = settings.mode == ImportMode::Photo;
    if (settings.mode == ImportMode::Auto && format != PictureDecoder::Format::Svg)
        photo = Authoring::PhotoQuantizer::CountColors(*image, Authoring::PhotoQuantizer::PhotoColorCount) >
                Authoring::PhotoQuantizer::PhotoColorCount;
    Authoring::CompileOptions options;
    options.size = settings.size;
    // Zero stands for art, here and in the entry, even when the settings hold 24.
    options.photoColors = photo ? settings.photoColors : 0;
    Authoring::LevelCompiler compiler(options);
    Authoring::ProgressSpan compiling(&progress, PictureImporter::DecodeDone, PictureImporter::CompileDone);
    compiler.SetProgress([&compiling](float f) { return compiling(f); });
    auto compiled = compiler.CompileImage(*image, error);
    // Asked before the result is looked at, so that a cancelled compile is not reported as a
    // refusal.
    if (compiling.Stopped())
        return PrepareOutcome::Stopped();
    if (!compiled)
        return PrepareOutcome::Refused("no level can be made of this picture: " + error);
    const auto checks = LevelChecks::Run(compiled->level);
    if (!checks.Sound())
        return PrepareOutcome::Refused("the level made of this picture is not playable (" + checks.Summary() +
                                       ")");
    Authoring::ProgressSpan finishing(&progress, PictureImporter::CompileDone, 1);
    if (!finishing(1))
        return PrepareOutcome::Stopped();

    // The id and importedAt stay unset here; Keep fills them in.
    PreparedPicture picture;
    ImportedLevel& entry = picture.entry;
    entry.name = DisplayName(name);
    entry.source = name;
    entry.mode = photo ? "photo" : "art";
    entry.photoColors = options.photoColors;
    entry.width = compiled->level.imageWidth;
    entry.height = compiled->level.imageHeight;
    entry.regions = int(compiled->level.regions.size());
    entry.colors = int(compiled->level.colors.size());
    // Moved only after the entry has taken its sizes and counts from the level.
    picture.level = std::move(compiled->level);
    picture.preview = std::move(compiled->flatPicture);
    PrepareOutcome out;
    out.picture = std::move(picture);
    return out;
}

} // namespace Cobaltine::Tintwork
