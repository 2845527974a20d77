#include "timelapse/TimeLapseExportWorker.h"

#include "engine/Storage.h"
#include "levels/LevelFileData.h"

#include <string_view>

namespace Cobaltine::Tintwork {

TimeLapseExportWorker::TimeLapseExportWorker(Kind k, std::shared_ptr<const LevelFileData> f, RegionPixelMap m,
                                             TimeLapsePlan p, std::string destination)
    : kind(k), file(std::move(f)), map(std::move(m)), plan(std::move(p)), path(std::move(destination)) {}

void TimeLapseExportWorker::DoWork() {
    const TimeLapseExport::CancelCheck cancelled = [this] { return Stopping(); };
    if (kind == Kind::Frames) {
        outcome = TimeLapseExport::WritePngFrames(*file, map, plan, path, failure, cancelled);
    } else {
        std::vector<uint8_t> bytes;
        int frames = 0;
        // The file is written whole (a temporary file renamed over the old one) or not at all: a
        // cancel seen after the encoding still writes nothing.
        if (TimeLapseExport::EncodeGif(*file, map, plan, bytes, failure, &frames, cancelled) && !Stopping()) {
            if (Engine::Storage::WriteFileAtomic(
                    path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
                outcome = TimeLapseExport::Result{path, map.Width(), map.Height(), frames, bytes.size()};
            else
                failure = "cannot write " + path;
        } else if (failure.empty()) {
            failure = TimeLapseExport::CancelledText;
        }
    }
    Stop();
}

} // namespace Cobaltine::Tintwork
