/*
 * Brings a picture from a path or from memory to a stored level in two steps. Prepare reads the
 * file and hands its bytes to PrepareBytes, which calls the function found in the import module;
 * neither touches the store. Keep then gives the result its id and time and adds it to the store.
 * A failure in either step comes back as a sentence in the outcome's error.
 */
#include "import/PictureImporter.h"

#include "engine/SharedModule.h"
#include "import/ImportModule.h"

#include <chrono>
#include <filesystem>
#include <fstream>

namespace Cobaltine::Tintwork {

namespace fs = std::filesystem;

namespace {

ImportOutcome Refuse(const std::string& why) {
    ImportOutcome out;
    out.error = why;
    return out;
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
    // Maps this step's 0 to 1 onto the first 0.02 of the whole import.
    Authoring::ProgressSpan reading(&progress, 0, ReadShare);
    if (!reading(0))
        return PrepareOutcome::Stopped();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return PrepareOutcome::Refused("there is no file " + path);
    const auto size = fs::file_size(path, ec);
    if (ec)
        return PrepareOutcome::Refused("cannot read " + path + ": " + ec.message());
    if (size == 0)
        return PrepareOutcome::Refused("the file is empty");
    // Checked before the buffer is allocated. The shift by 20 gives whole megabytes rounded down:
    // 70,000,000 bytes are reported as 66.
    if (size > MaxFileBytes)
        return PrepareOutcome::Refused("the file is " + std::to_string(size >> 20) +
                                       " MB; pictures of at most " + std::to_string(MaxFileBytes >> 20) +
                                       " MB are accepted");
    std::vector<uint8_t> bytes(size);
    std::ifstream in(path, std::ios::binary);
    // Also fails when the file has become shorter since its size was taken, as fewer bytes than
    // asked for count as an error.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return PrepareOutcome::Refused("cannot read " + path);
    if (!reading(1))
        return PrepareOutcome::Stopped();
    return PrepareBytes(bytes.data(), bytes.size(), path, settings, progress);
}

PrepareOutcome PictureImporter::PrepareBytes(const uint8_t* data, size_t size, const std::string& name,
                                             const ImportSettings& settings,
                                             const Authoring::CompileProgress& progress) {
    // The decoder and the compiler are in the import module, opened by the first import (on the
    // import's worker thread in the game); SharedModule logs a module that is missing.
    std::string why;
    // The function is looked up by name only, so nothing checks its parameters:
    // ImportModulePrepare and the entry point's signature must change together.
    auto* prepare =
        Engine::SharedModule::Function<ImportModulePrepare>(ImportModuleFile, ImportModuleEntry, &why);
    if (!prepare)
        return PrepareOutcome::Refused("pictures cannot be imported: " + why);
    PrepareOutcome outcome;
    // Strings, the progress function and the outcome cross into the module as C++ objects, so both
    // sides must be built with the same definitions.
    prepare(data, size, name, settings, progress, &LogAt, outcome);
    return outcome;
}

ImportOutcome PictureImporter::Keep(PreparedPicture picture, ImportedLevels& store) {
    ImportedLevel entry = std::move(picture.entry);
    // The id is chosen now, not during preparation, so that it is checked against the store as it
    // stands. A source of "pictures/Cat.png" gives "my-cat".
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
