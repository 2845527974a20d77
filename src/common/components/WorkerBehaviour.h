#pragma once
// Polls a worker from the frame loop and calls back on the main thread once it has stopped, then
// removes its own scene object.
#include "common/Worker.h"
#include "engine/Scene.h"

#include <functional>
#include <memory>

namespace Cobaltine {

class WorkerBehaviour : public Engine::Component {
public:
    using FinishedCallback = std::function<void(Worker&)>;

    // Creates an object named "worker" with a WorkerBehaviour and starts the worker's thread.
    static WorkerBehaviour& StartWorker(std::shared_ptr<Worker> worker, FinishedCallback finishedCallback);
    void Run(std::shared_ptr<Worker> worker, FinishedCallback finishedCallback);

protected:
    void OnUpdate() override;

private:
    std::shared_ptr<Worker> worker;
    FinishedCallback finishedCallback;
};

} // namespace Cobaltine
