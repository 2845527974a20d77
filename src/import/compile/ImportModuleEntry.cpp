// The import module's one entry point (see import/ImportModule.h).
#include "import/ImportModule.h"
#include "import/compile/PictureCompile.h"

extern "C" __attribute__((visibility("default"))) void
TintworkPreparePicture(const uint8_t* data, size_t size, const std::string& name,
                       const Cobaltine::Tintwork::ImportSettings& settings,
                       const Authoring::CompileProgress& progress, Cobaltine::Tintwork::ImportModuleLog log,
                       Cobaltine::Tintwork::PrepareOutcome& outcome) {
    // The module's own log sink forwards to the game's (the same sink every call: the game's is
    // fixed for the run, and a test's capture is a sink of the game's side).
    if (log)
        Cobaltine::SetLogSink(
            [log](Cobaltine::LogLevel level, std::string_view message) { log(level, message); });
    outcome = Cobaltine::Tintwork::PictureCompile::Prepare(data, size, name, settings, progress);
}
