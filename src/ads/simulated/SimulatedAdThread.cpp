#include "ads/simulated/SimulatedAdThread.h"

namespace Cobaltine {

SimulatedAdThread::SimulatedAdThread() : thread([this] { Run(); }) {}

SimulatedAdThread::~SimulatedAdThread() {
    Stop();
}

void SimulatedAdThread::Schedule(Clock::time_point due, Job job) {
    {
        std::lock_guard lock(mutex);
        if (stopping)
            return;
        jobs.push({due, nextSequence++, std::move(job)});
    }
    changed.notify_all();
}

void SimulatedAdThread::Stop() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    if (thread.joinable() && !IsNetworkThread())
        thread.join();
}

size_t SimulatedAdThread::Pending() const {
    std::lock_guard lock(mutex);
    return jobs.size() + running;
}

void SimulatedAdThread::Run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
        if (jobs.empty()) {
            changed.wait(lock);
            continue;
        }
        const auto due = jobs.top().due;
        if (Clock::now() < due) {
            changed.wait_until(lock, due);
            continue;
        }
        Job job = std::move(const_cast<Entry&>(jobs.top()).job);
        jobs.pop();
        ++running;
        lock.unlock();
        job();
        job = nullptr; // release what the job holds before the lock is taken again
        lock.lock();
        --running;
    }
    while (!jobs.empty())
        jobs.pop();
}

} // namespace Cobaltine
