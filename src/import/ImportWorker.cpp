/*
 * Runs a single picture preparation on the worker's thread, passing the compiler's progress to the
 * worker and the worker's stop request back as false.
 */
#include "import/ImportWorker.h"

namespace Cobaltine::Tintwork {

ImportWorker::ImportWorker(std::string path_, ImportSettings settings_)
    : path(std::move(path_)), settings(settings_) {}

void ImportWorker::DoWork() {
    outcome = PictureImporter::Prepare(path, settings, [this](float fraction) {
        SetProgress(fraction);
        return !Stopping();
    });
    Stop(); // one piece of work
}

} // namespace Cobaltine::Tintwork
