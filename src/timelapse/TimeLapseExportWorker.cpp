#include "timelapse/TimeLapseExportWorker.h"

#include "engine/Storage.h"
#include "levels/LevelFileData.h"

#include <string_view>

namespace Cobaltine::Tintwork {

TimeLapseExportWorker::TimeLapseExportWorker(Kind k, std::shared_ptr<const LevelFileData> f, RegionPixelMap m,
                                             TimeLapsePlan p, std::string destination)
    : kind(k), file(std::move(f)), map(std::move(m)), plan(std::move(p)), path(std::move(destination)) {}

void TimeLapseExportWorker::DoWork() {
    if (kind == Kind::Frames) {
        outcome = TimeLapseExport::WritePngFrames(*file, map, plan, path, failure);
    } else {
        std::vector<uint8_t> bytes;
        int frames = 0;
        if (TimeLapseExport::EncodeGif(*file, map, plan, bytes, failure, &frames)) {
            if (Engine::Storage::WriteFileAtomic(
                    path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
                outcome = TimeLapseExport::Result{path, map.Width(), map.Height(), frames, bytes.size()};
            else
                failure = "cannot write " + path;
        }
    }
    Stop();
}

} // namespace Cobaltine::Tintwork
