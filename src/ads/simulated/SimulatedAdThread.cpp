/*
 * Runs scheduled jobs one at a time on its own thread, once their due time has come on a real or a
 * virtual clock. One mutex guards the queue and the clock; `changed` wakes the worker, and `idle`
 * wakes an AdvanceTo that waits for due jobs to finish.
 */
#include "ads/simulated/SimulatedAdThread.h"

namespace Cobaltine {

SimulatedAdThread::SimulatedAdThread() : thread([this] { Run(); }) {}

SimulatedAdThread::~SimulatedAdThread() {
    Stop();
}

// Does not wake the worker, so switch before scheduling anything.
void SimulatedAdThread::UseVirtualTime() {
    std::lock_guard lock(mutex);
    virtualTime = true;
    virtualNow = Clock::time_point{};
}

SimulatedAdThread::Clock::time_point SimulatedAdThread::Now() const {
    std::lock_guard lock(mutex);
    return virtualTime ? virtualNow : Clock::now();
}

void SimulatedAdThread::AdvanceTo(double seconds) {
    std::unique_lock lock(mutex);
    if (!virtualTime)
        return;
    const auto to = Clock::time_point{} +
                    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    if (to > virtualNow)
        virtualNow = to;
    changed.notify_all();
    // Bounded: a job that never returns must not freeze the frame loop.
    idle.wait_for(lock, std::chrono::seconds(2), [this] {
        // Also waits for jobs that a running job adds already due. Called from a job it would wait
        // out the full limit, as that job itself counts as running.
        return stopping || (running == 0 && (jobs.empty() || jobs.top().due > virtualNow));
    });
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
    idle.notify_all();
    // A thread cannot join itself, so a Stop from within a job only sets the flag.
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
            idle.notify_all();
            changed.wait(lock);
            continue;
        }
        const auto due = jobs.top().due;
        if (virtualTime) {
            if (virtualNow < due) {
                idle.notify_all();
                changed.wait(lock);
                continue;
            }
        } else if (Clock::now() < due) {
            changed.wait_until(lock, due);
            continue;
        }
        Job job = std::move(const_cast<Entry&>(jobs.top()).job);
        jobs.pop();
        ++running;
        // Unlocked while the job runs, so that it can call Schedule or Now, which take this mutex.
        lock.unlock();
        job();
        job = nullptr; // release what the job holds before the lock is taken again
        lock.lock();
        --running;
        idle.notify_all();
    }
    while (!jobs.empty())
        jobs.pop();
}

} // namespace Cobaltine
