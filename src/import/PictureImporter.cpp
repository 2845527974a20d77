#include "import/PictureImporter.h"

#include "authoring/LevelCompiler.h"
#include "authoring/PhotoQuantizer.h"
#include "authoring/PictureDecoder.h"
#include "levels/LevelChecks.h"

#include <chrono>
#include <filesystem>
#include <fstream>

namespace Cobaltine::Tintwork {

namespace fs = std::filesystem;

namespace {

constexpr size_t MaxNameLength = 60;

ImportOutcome Refuse(const std::string& why) {
    ImportOutcome out;
    out.error = why;
    return out;
}

PrepareOutcome Refused(const std::string& why) {
    PrepareOutcome out;
    out.error = why;
    return out;
}

PrepareOutcome Stop() {
    PrepareOutcome out;
    out.stopped = true;
    out.error = "the import was cancelled";
    return out;
}

// Shares of the work for the progress report, from the times of each part for art and for a
// 6-megapixel photo: reading the file, decoding it at the level size (a large photo's scaling is
// much of it), compiling, and checking the level made (every region's tap point).
constexpr float ReadShare = 0.02f;
constexpr float DecodeDone = 0.18f;
constexpr float CompileDone = 0.9f;

std::string DisplayName(const std::string& path) {
    std::string name = fs::path(path).stem().string();
    if (name.size() > MaxNameLength)
        name.resize(MaxNameLength);
    return name.empty() ? "My picture" : name;
}

} // namespace

ImportOutcome PictureImporter::ImportFile(const std::string& path, ImportedLevels& store,
                                          const ImportSettings& settings) {
    PrepareOutcome prepared = Prepare(path, settings);
    if (!prepared.picture)
        return Refuse(prepared.error);
    return Keep(std::move(*prepared.picture), store);
}

ImportOutcome PictureImporter::ImportBytes(const uint8_t* data, size_t size, const std::string& name,
                                           ImportedLevels& store, const ImportSettings& settings) {
    PrepareOutcome prepared = PrepareBytes(data, size, name, settings);
    if (!prepared.picture)
        return Refuse(prepared.error);
    return Keep(std::move(*prepared.picture), store);
}

PrepareOutcome PictureImporter::Prepare(const std::string& path, const ImportSettings& settings,
                                        const Authoring::CompileProgress& progress) {
    Authoring::ProgressSpan reading(&progress, 0, ReadShare);
    if (!reading(0))
        return Stop();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return Refused("there is no file " + path);
    const auto size = fs::file_size(path, ec);
    if (ec)
        return Refused("cannot read " + path + ": " + ec.message());
    if (size == 0)
        return Refused("the file is empty");
    if (size > MaxFileBytes)
        return Refused("the file is " + std::to_string(size >> 20) + " MB; pictures of at most " +
                       std::to_string(MaxFileBytes >> 20) + " MB are accepted");
    std::vector<uint8_t> bytes(size);
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return Refused("cannot read " + path);
    if (!reading(1))
        return Stop();
    return PrepareBytes(bytes.data(), bytes.size(), path, settings, progress);
}

PrepareOutcome PictureImporter::PrepareBytes(const uint8_t* data, size_t size, const std::string& name,
                                             const ImportSettings& settings,
                                             const Authoring::CompileProgress& progress) {
    using Authoring::PictureDecoder;
    const auto format = PictureDecoder::Detect(data, size);
    if (format == PictureDecoder::Format::Unknown)
        return Refused("this file is not a picture: PNG, JPEG and SVG files can be imported");
    Authoring::ProgressSpan decoding(&progress, ReadShare, DecodeDone);
    if (!decoding(0))
        return Stop();
    std::string error;
    auto image = PictureDecoder::Decode(data, size, settings.size, error);
    if (!image)
        return Refused(error);
    if (!decoding(1))
        return Stop();

    bool photo = settings.mode == ImportMode::Photo;
    if (settings.mode == ImportMode::Auto && format != PictureDecoder::Format::Svg)
        photo = Authoring::PhotoQuantizer::CountColors(*image, Authoring::PhotoQuantizer::PhotoColorCount) >
                Authoring::PhotoQuantizer::PhotoColorCount;
    Authoring::CompileOptions options;
    options.size = settings.size;
    options.photoColors = photo ? settings.photoColors : 0;
    Authoring::LevelCompiler compiler(options);
    Authoring::ProgressSpan compiling(&progress, DecodeDone, CompileDone);
    compiler.SetProgress([&compiling](float f) { return compiling(f); });
    auto compiled = compiler.CompileImage(*image, error);
    if (compiling.Stopped())
        return Stop();
    if (!compiled)
        return Refused("no level can be made of this picture: " + error);
    const auto checks = LevelChecks::Run(compiled->level);
    if (!checks.Sound())
        return Refused("the level made of this picture is not playable (" + checks.Summary() + ")");
    Authoring::ProgressSpan finishing(&progress, CompileDone, 1);
    if (!finishing(1))
        return Stop();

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
    picture.level = std::move(compiled->level);
    picture.preview = std::move(compiled->flatPicture);
    PrepareOutcome out;
    out.picture = std::move(picture);
    return out;
}

ImportOutcome PictureImporter::Keep(PreparedPicture picture, ImportedLevels& store) {
    ImportedLevel entry = std::move(picture.entry);
    entry.id = store.NewId(entry.source.empty() ? entry.name : entry.source);
    entry.importedAt =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::string error;
    if (!store.Add(picture.level, entry, error))
        return Refuse("the level could not be saved: " + error);
    ImportOutcome out;
    out.level = entry;
    return out;
}

} // namespace Cobaltine::Tintwork
