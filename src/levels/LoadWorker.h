#pragma once
// Parses one level file on a thread of its own (a Worker). The loader hands it a copy of the
// file's bytes, starts it and polls Stopped(); after a stop without an error it takes the data.
//
// Threads: the bytes, the parser state and the data are touched only by the worker's thread until
// Stopped() is true; the main thread reads Error() and TakeData() only after that. A stop request
// (Stop()) is seen at the parser's check points and leaves partial data, which the loader that
// asked for the stop never attaches. A malformed file ends the work with Error() =
// "message\ntype of the failure" and no data.
#include "common/Worker.h"
#include "levels/LevelFileData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Cobaltine::Tintwork {

class LoadWorker : public Worker {
public:
    // Read only after Stopped(); none after a failure. Moves the result out (once).
    std::unique_ptr<LevelFileData> TakeData() { return std::move(data); }
    bool HasData() const { return data != nullptr; }
    // The parser gave up at a stop check point: the data is partial.
    bool GaveUp() const { return gaveUp; }

protected:
    void Begin() override;
    void DoWork() override;

private:
    friend class Worker; // Worker::Create
    explicit LoadWorker(std::vector<uint8_t> levelFileBytes);

    const std::vector<uint8_t> levelFileBytes;
    std::unique_ptr<LevelFileData> data;
    bool gaveUp = false;
};

} // namespace Cobaltine::Tintwork
