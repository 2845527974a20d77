#include "levels/LoadWorker.h"

#include "levels/LevelFileParser.h"

namespace Cobaltine::Tintwork {

LoadWorker::LoadWorker(std::vector<uint8_t> levelFileBytes_) : levelFileBytes(std::move(levelFileBytes_)) {}

void LoadWorker::Begin() {
    data.reset();
    gaveUp = false;
}

void LoadWorker::DoWork() {
    LevelFileParser parser(levelFileBytes, [this] { return Stopping(); });
    // A FormatError leaves this step; Worker::Run records it as the error text and stops.
    std::unique_ptr<LevelFileData> parsed = parser.ParseLevelFile();
    gaveUp = parser.GaveUp();
    data = std::move(parsed);
    Stop();
}

} // namespace Cobaltine::Tintwork
