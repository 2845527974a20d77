#pragma once
// Frame-stepped routines on C++20 coroutines. A component starts one with StartRoutine; the body
// runs at once until its first co_await, then the scene resumes it when its wait is over:
//   co_await WaitForSeconds(0.5);   // first frame whose scene time is at least 0.5 s later
//   co_await NextFrame();           // the next frame, after the updates
//   co_await WaitForEndOfFrame();   // this frame, after every update and the draw
//   co_await WaitUntil([&] { return done; });  // checked once per frame
// A routine never runs on another thread. It ends when its body returns, when it is stopped, or
// when its owner is destroyed or deactivated (its frame is then freed without resuming it).
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace Engine {

class Scene;

struct RoutineWait {
    enum class Kind { None, Seconds, NextFrame, EndOfFrame, Until } kind = Kind::None;
    double seconds = 0;
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle = o.handle;
            o.handle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !handle || handle.done(); }
    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

private:
    void Reset() {
        if (handle)
            handle.destroy();
        handle = {};
    }
    Handle handle;
};

// Awaitables. Each records what it waits for in the promise; the scene does the waiting.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

inline WaitAwaiter WaitForSeconds(double seconds) { return {{RoutineWait::Kind::Seconds, seconds, {}}}; }
inline WaitAwaiter NextFrame() { return {{RoutineWait::Kind::NextFrame, 0, {}}}; }
inline WaitAwaiter WaitForEndOfFrame() { return {{RoutineWait::Kind::EndOfFrame, 0, {}}}; }
inline WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {{RoutineWait::Kind::Until, 0, std::move(predicate)}};
}

} // namespace Engine
