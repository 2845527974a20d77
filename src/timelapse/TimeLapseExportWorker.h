#pragma once
// A time-lapse export (the GIF, or the PNG frames) on a thread of its own, so the window keeps
// drawing while the frames are encoded and written. The main thread draws the region map first
// (RegionPixelMap::Render needs the renderer) and hands it over with everything else the work reads:
// the level's parsed file (shared, read-only once attached), the plan and the destination. Poll
// Stopped(), then read Outcome() or Failure(). Stop() before the work ends cancels it: the work
// stops before its next frame and leaves no file of its own behind (Cancelled()).
#include "common/Worker.h"
#include "timelapse/RegionPixelMap.h"
#include "timelapse/TimeLapseExport.h"
#include "timelapse/TimeLapsePlan.h"

#include <memory>
#include <optional>
#include <string>

namespace Cobaltine::Tintwork {

struct LevelFileData;

class TimeLapseExportWorker : public Worker {
public:
    enum class Kind { Gif, Frames };

    Kind GetKind() const { return kind; }
    // Read only after Stopped(): the export written, or none with the reason in Failure().
    const std::optional<TimeLapseExport::Result>& Outcome() const { return outcome; }
    const std::string& Failure() const { return failure; }
    // Read only after Stopped(): the work was stopped before it wrote anything (also when the stop
    // came before the work began).
    bool Cancelled() const {
        return !outcome && !Error() && (failure.empty() || failure == TimeLapseExport::CancelledText);
    }

protected:
    void Begin() override {}
    void DoWork() override;

private:
    friend class Worker; // Worker::Create
    TimeLapseExportWorker(Kind kind, std::shared_ptr<const LevelFileData> file, RegionPixelMap map,
                          TimeLapsePlan plan, std::string path);

    const Kind kind;
    const std::shared_ptr<const LevelFileData> file;
    const RegionPixelMap map;
    const TimeLapsePlan plan;
    const std::string path;
    std::optional<TimeLapseExport::Result> outcome;
    std::string failure;
};

} // namespace Cobaltine::Tintwork
