#pragma once
// How often a sweep of colouring by touch plays "region-colored": a sweep may colour dozens of
// regions in one frame (a fast move crosses them all), and as many overlapping copies of the sound
// are one loud crackle. A sweep plays at most one a frame and at least MinSeconds apart; a tap
// always plays its own. Times are scene seconds, frames the scene's frame count. Main thread only.
namespace Cobaltine::Tintwork {

class SweepSoundLimit {
public:
    // A little shorter than the sound, so a slow sweep still sounds every region it colours.
    static constexpr double MinSeconds = 0.08;

    // Whether a region coloured now plays its sound (and, if so, the play is counted as the last).
    // fromSweep false (a tap): always.
    bool Allow(bool fromSweep, long long frame, double seconds);

private:
    bool played = false;
    long long lastFrame = 0;
    double lastSeconds = 0;
};

} // namespace Cobaltine::Tintwork
