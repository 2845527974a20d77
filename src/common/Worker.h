#pragma once
// A work item with a thread of its own. The main thread starts it, may ask it to stop, and learns
// that it finished by polling Stopped(); a failure inside the work is caught on the worker's thread
// and kept in Error() as "message\ntrace" (the trace is the failure's type).
//
// Lifetime: workers are always held by std::shared_ptr (use Worker::Create<T>(...)). The thread
// holds a reference of its own until it has stopped, so the main thread may drop a worker at any
// time, even mid-work, and the thread never touches freed memory. A subclass's work must touch only
// what the worker itself owns. WaitForAllStopped lets shutdown wait for the threads still running.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Cobaltine {

class Worker : public std::enable_shared_from_this<Worker> {
public:
    virtual ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    template <class T, class... A> static std::shared_ptr<T> Create(A&&... args) {
        return std::shared_ptr<T>(new T(std::forward<A>(args)...));
    }

    bool Stopping() const;
    bool Stopped() const;
    float Progress() const;
    // None while the work runs without failure. Read it only after Stopped() is true.
    const std::optional<std::string>& Error() const { return error; }

    // Starts the worker's thread (once; a worker is never restarted).
    void StartWorker();
    // Asks the work to stop after its current step. Does not wait.
    void Stop();

    // Called on the worker's thread once it is stopped, after the lock is released.
    std::function<void()> OnStopped;

    // Blocks until every started worker has stopped or the timeout passes; true when none runs.
    static bool WaitForAllStopped(double timeoutSeconds);
    static int RunningCount();

protected:
    Worker();
    virtual void DoWork() = 0;
    virtual void Begin() = 0;
    void SetProgress(float value);
    void SetStopped();

private:
    void Run();

    std::optional<std::string> error;
    mutable std::mutex stopLock;     // guards stopping and stopped
    mutable std::mutex progressLock; // guards progress
    bool stopping = false;
    bool stopped = false;
    bool started = false;
    float progress = 0;
};

} // namespace Cobaltine
