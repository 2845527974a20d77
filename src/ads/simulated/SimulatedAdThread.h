#pragma once
// The simulated network's own thread: runs jobs at their due times, in due-time order (ties in the
// order they were scheduled). Jobs run on this thread only, one at a time, with no lock held.
//
// Stop() (and the destructor) ends the thread after the job running now; jobs not yet due are
// dropped. A job must not own the thread (it would have to join itself).
//
// Time is real (steady clock) unless UseVirtualTime() was called before any job: then "now" is
// what AdvanceTo last set (seconds from 0), and AdvanceTo returns once every job due by then has
// run on the thread, so a run stepped with a fixed clock sees the same reports on the same frames.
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

    void UseVirtualTime();
    bool VirtualTime() const { return virtualTime; }
    // The thread's "now": real, or the virtual time (as a time point from the clock's epoch).
    Clock::time_point Now() const;
    // Virtual time only (main thread): moves "now" to seconds and waits, at most about two
    // seconds of real time, until every job due by then has run.
    void AdvanceTo(double seconds);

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
    bool virtualTime = false;
    Clock::time_point virtualNow{};
    std::condition_variable idle; // a job finished or the queue has nothing due
    std::thread thread;
};

} // namespace Cobaltine
