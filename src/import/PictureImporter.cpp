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

std::string DisplayName(const std::string& path) {
    std::string name = fs::path(path).stem().string();
    if (name.size() > MaxNameLength)
        name.resize(MaxNameLength);
    return name.empty() ? "My picture" : name;
}

} // namespace

ImportOutcome PictureImporter::ImportFile(const std::string& path, ImportedLevels& store,
                                          const ImportSettings& settings) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return Refuse("there is no file " + path);
    const auto size = fs::file_size(path, ec);
    if (ec)
        return Refuse("cannot read " + path + ": " + ec.message());
    if (size == 0)
        return Refuse("the file is empty");
    if (size > MaxFileBytes)
        return Refuse("the file is " + std::to_string(size >> 20) + " MB; pictures of at most " +
                      std::to_string(MaxFileBytes >> 20) + " MB are accepted");
    std::vector<uint8_t> bytes(size);
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return Refuse("cannot read " + path);
    ImportOutcome out = ImportBytes(bytes.data(), bytes.size(), path, store, settings);
    return out;
}

ImportOutcome PictureImporter::ImportBytes(const uint8_t* data, size_t size, const std::string& name,
                                           ImportedLevels& store, const ImportSettings& settings) {
    using Authoring::PictureDecoder;
    const auto format = PictureDecoder::Detect(data, size);
    if (format == PictureDecoder::Format::Unknown)
        return Refuse("this file is not a picture: PNG, JPEG and SVG files can be imported");
    std::string error;
    auto image = PictureDecoder::Decode(data, size, settings.size, error);
    if (!image)
        return Refuse(error);

    bool photo = settings.mode == ImportMode::Photo;
    if (settings.mode == ImportMode::Auto && format != PictureDecoder::Format::Svg)
        photo = Authoring::PhotoQuantizer::CountColors(*image, Authoring::PhotoQuantizer::PhotoColorCount) >
                Authoring::PhotoQuantizer::PhotoColorCount;
    Authoring::CompileOptions options;
    options.size = settings.size;
    options.photoColors = photo ? settings.photoColors : 0;
    auto compiled = Authoring::LevelCompiler(options).CompileImage(*image, error);
    if (!compiled)
        return Refuse("no level can be made of this picture: " + error);
    const auto checks = LevelChecks::Run(compiled->level);
    if (!checks.Sound())
        return Refuse("the level made of this picture is not playable (" + checks.Summary() + ")");

    ImportedLevel entry;
    entry.id = store.NewId(name);
    entry.name = DisplayName(name);
    entry.source = name;
    entry.mode = photo ? "photo" : "art";
    entry.photoColors = options.photoColors;
    entry.width = compiled->level.imageWidth;
    entry.height = compiled->level.imageHeight;
    entry.regions = int(compiled->level.regions.size());
    entry.colors = int(compiled->level.colors.size());
    entry.importedAt =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    if (!store.Add(compiled->level, entry, error))
        return Refuse("the level could not be saved: " + error);
    ImportOutcome out;
    out.level = entry;
    return out;
}

} // namespace Cobaltine::Tintwork
