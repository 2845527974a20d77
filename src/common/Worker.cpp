#include "common/Worker.h"

#include "common/TypeName.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <thread>

namespace Cobaltine {
namespace {
// Never destroyed: a detached worker thread may still finish after static destructors have run.
std::mutex& runningMutex = *new std::mutex;
std::condition_variable& runningChanged = *new std::condition_variable;
int runningWorkers = 0;
} // namespace

Worker::Worker() = default;
Worker::~Worker() = default;

bool Worker::Stopping() const {
    std::lock_guard lock(stopLock);
    return stopping;
}

bool Worker::Stopped() const {
    std::lock_guard lock(stopLock);
    return stopped;
}

float Worker::Progress() const {
    std::lock_guard lock(progressLock);
    return progress;
}

void Worker::SetProgress(float value) {
    std::lock_guard lock(progressLock);
    progress = value;
}

void Worker::Stop() {
    std::lock_guard lock(stopLock);
    if (stopped)
        return; // a finished worker keeps the state it finished in (a failed one was never stopping)
    stopping = true;
}

void Worker::StartWorker() {
    if (started)
        return;
    started = true;
    {
        std::lock_guard lock(runningMutex);
        ++runningWorkers;
    }
    std::shared_ptr<Worker> self = shared_from_this();
    std::thread([self]() mutable {
        self->Run();
        self.reset(); // the worker may be freed here, before the count says it has stopped
        std::lock_guard lock(runningMutex);
        --runningWorkers;
        runningChanged.notify_all();
    }).detach();
}

void Worker::Run() {
    try {
        Begin();
        while (!Stopping())
            DoWork();
    } catch (const std::exception& e) {
        error = std::string(e.what()) + "\n" + DemangledName(typeid(e));
    } catch (...) {
        error = std::string("unknown failure\n") + "unknown exception type";
    }
    SetStopped();
}

void Worker::SetStopped() {
    {
        std::lock_guard lock(stopLock);
        stopped = true;
    }
    if (OnStopped)
        OnStopped();
}

bool Worker::WaitForAllStopped(double timeoutSeconds) {
    std::unique_lock lock(runningMutex);
    return runningChanged.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                   [] { return runningWorkers == 0; });
}

int Worker::RunningCount() {
    std::lock_guard lock(runningMutex);
    return runningWorkers;
}

} // namespace Cobaltine
