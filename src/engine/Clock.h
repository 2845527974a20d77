#pragma once
// Where the frame loop takes its time from: the real clock for play, a fixed step for tests and
// headless runs (every frame advances the same number of seconds, so tests are deterministic).
#include <chrono>

namespace Engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the previous call (the first call gives the first frame's delta).
    virtual double NextDelta() = 0;
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(double step = 1.0 / 60.0) : step(step) {}
    double NextDelta() override { return step; }
    void SetStep(double s) { step = s; }
    double Step() const { return step; }

private:
    double step;
};

class RealClock final : public Clock {
public:
    // Deltas are clamped so a stall (a debugger, a dragged window) does not jump animations.
    explicit RealClock(double maxDelta = 0.1) : maxDelta(maxDelta) {}
    double NextDelta() override {
        auto now = std::chrono::steady_clock::now();
        if (first) {
            first = false;
            last = now;
            return 1.0 / 60.0;
        }
        double d = std::chrono::duration<double>(now - last).count();
        last = now;
        return d > maxDelta ? maxDelta : d;
    }

private:
    double maxDelta;
    bool first = true;
    std::chrono::steady_clock::time_point last;
};

} // namespace Engine
