#pragma once
// The simulated network's own thread: runs jobs at their due times, in due-time order (ties in the
// order they were scheduled). Jobs run on this thread only, one at a time, with no lock held.
//
// Stop() (and the destructor) ends the thread after the job running now; jobs not yet due are
// dropped. A job must not own the thread (it would have to join itself).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace Cobaltine {

class SimulatedAdThread {
public:
    using Clock = std::chrono::steady_clock;
    using Job = std::function<void()>;

    SimulatedAdThread();
    ~SimulatedAdThread();
    SimulatedAdThread(const SimulatedAdThread&) = delete;
    SimulatedAdThread& operator=(const SimulatedAdThread&) = delete;

    // Any thread.
    void Schedule(Clock::time_point due, Job job);
    void Stop();
    // Jobs waiting or running (any thread).
    size_t Pending() const;
    bool IsNetworkThread() const { return std::this_thread::get_id() == thread.get_id(); }

private:
    struct Entry {
        Clock::time_point due;
        uint64_t sequence;
        Job job;
        bool operator>(const Entry& o) const { return due != o.due ? due > o.due : sequence > o.sequence; }
    };
    void Run();

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> jobs;
    uint64_t nextSequence = 0;
    size_t running = 0;
    bool stopping = false;
    std::thread thread;
};

} // namespace Cobaltine
