#pragma once
// Prepares one of the player's pictures on a thread of its own (a Worker): PictureImporter::Prepare
// with the worker's progress and stop request wired to the compiler, so the window keeps drawing, a
// progress bar can follow Progress(), and Stop() ends the compile within milliseconds. Nothing is
// written here: the main thread keeps the result (PictureImporter::Keep) once it has accepted it,
// so a cancelled or refused import leaves nothing behind.
//
// Threads: the path, the settings and the outcome are touched only by the worker's thread until
// Stopped() is true; the main thread reads Outcome() only after that.
#include "common/Worker.h"
#include "import/PictureImporter.h"

#include <string>

namespace Cobaltine::Tintwork {

class ImportWorker : public Worker {
public:
    const std::string& Path() const { return path; }
    const ImportSettings& Settings() const { return settings; }
    // Read only after Stopped(): the prepared picture, or the refusal, or stopped.
    PrepareOutcome& Outcome() { return outcome; }
    // Stopped() after a stop request that came before the work was done: nothing was made, and
    // nothing was refused (a stop before the thread ran leaves the outcome untouched).
    bool Cancelled() const {
        return Stopped() && !outcome.picture && (outcome.stopped || outcome.error.empty());
    }

protected:
    void Begin() override {}
    void DoWork() override;

private:
    friend class Worker; // Worker::Create
    ImportWorker(std::string path, ImportSettings settings);

    const std::string path;
    const ImportSettings settings;
    PrepareOutcome outcome;
};

} // namespace Cobaltine::Tintwork
