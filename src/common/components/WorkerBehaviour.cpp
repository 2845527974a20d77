/*
 * Ties a worker to a scene object of its own: Run starts it, OnUpdate polls it each frame, and the
 * object goes away after the callback.
 */
#include "common/components/WorkerBehaviour.h"

namespace Cobaltine {

WorkerBehaviour& WorkerBehaviour::StartWorker(std::shared_ptr<Worker> worker, FinishedCallback finishedCallback) {
    Engine::GameObject& object = Engine::Scene::Current()->CreateObject("worker");
    auto& behaviour = object.AddComponent<WorkerBehaviour>();
    behaviour.Run(std::move(worker), std::move(finishedCallback));
    return behaviour;
}

void WorkerBehaviour::Run(std::shared_ptr<Worker> w, FinishedCallback callback) {
    worker = std::move(w);
    finishedCallback = std::move(callback);
    worker->StartWorker();
}

void WorkerBehaviour::OnUpdate() {
    if (!worker || !worker->Stopped())
        return;
    // The local keeps the worker alive during the callback, while the emptied member makes later
    // updates return early.
    auto done = std::move(worker);
    worker.reset();
    if (finishedCallback)
        finishedCallback(*done);
    Object().Destroy();
}

} // namespace Cobaltine
