/*
 * Runs a deletion or an import on the player's stored levels and tells the caller how to go on.
 * The store is loaded first, then a removal is handled, and otherwise the file is imported with
 * settings taken from the command line. The status comes back with either an exit code or, after
 * an import that is not headless, the path of the level to open.
 */
#include "app/ImportCommand.h"

#include "engine/sdl/Device.h"
#include "import/PictureImporter.h"

#include <cstdio>

namespace Cobaltine::Tintwork {

ImportCommandStatus RunImportCommand(const CommandLine& cl) {
    ImportCommandStatus status;
    ImportedLevels store(Engine::Device::DataDir());
    std::string error;
    if (!store.Load(error)) {
        // A damaged list is never overwritten by an import: the player's levels would be lost.
        std::fprintf(stderr, "tintwork: %s\n", error.c_str());
        status.exitCode = 1;
        return status;
    }
    // A removal wins when both are asked for. Past this block importFile is dereferenced
    // unchecked, so the caller must have set one of the two.
    if (cl.removeImport) {
        if (!store.Remove(*cl.removeImport, error)) {
            std::fprintf(stderr, "tintwork: cannot delete %s: %s\n", cl.removeImport->c_str(), error.c_str());
            status.exitCode = 1;
            return status;
        }
        std::printf("deleted %s\n", cl.removeImport->c_str());
        status.exitCode = 0;
        return status;
    }
    ImportSettings settings;
    // A photo colour count above 0 takes precedence over art; with neither, the mode stays at the
    // default of ImportSettings.
    if (cl.photoColors > 0) {
        settings.mode = ImportMode::Photo;
        settings.photoColors = cl.photoColors;
    } else if (cl.art) {
        settings.mode = ImportMode::Art;
    }
    const ImportOutcome outcome = PictureImporter::ImportFile(*cl.importFile, store, settings);
    if (!outcome.level) {
        std::fprintf(stderr, "tintwork: cannot import %s: %s\n", cl.importFile->c_str(),
                     outcome.error.c_str());
        status.exitCode = 1;
        return status;
    }
    const ImportedLevel& level = *outcome.level;
    const std::string path = store.DescriptorPath(level.id);
    std::printf("imported \"%s\" as %s: %s (%s, %d x %d, %d regions, %d colours)\n", level.name.c_str(),
                level.id.c_str(), path.c_str(), level.mode.c_str(), level.width, level.height, level.regions,
                level.colors);
    std::fflush(stdout);
    if (cl.headless)
        status.exitCode = 0;
    else
        status.levelPath = path;
    return status;
}

} // namespace Cobaltine::Tintwork
