#pragma once
// When each region of a time-lapse appears: the regions in the order they were coloured, spread
// over a replay whose length grows with the region count but stays within a few seconds
// (MinSeconds for a handful of regions, MaxSeconds from about twenty on), and the frames of an
// export: frame 0 the uncoloured picture, then at most MaxSteps frames that each add a group of
// regions of equal size (the last one may be smaller), the last one held longer.
//
// Region i (0-based in the order) appears at (i + 1) * Duration() / RegionCount() seconds, so the
// picture starts uncoloured and is as coloured as it is now exactly at Duration(). Pure values; any
// thread.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Cobaltine::Tintwork {

class LevelSaveData;
struct LevelFileData;

class TimeLapsePlan {
public:
    static constexpr double MinSeconds = 1.5;
    static constexpr double MaxSeconds = 7.0;
    static constexpr double SecondsPerRegion = 0.35;
    static constexpr int MaxSteps = 100;
    // GIF delays are hundredths of a second; viewers draw delays below 2 as 10, so none is below 2.
    static constexpr int MinStepCentis = 2;
    static constexpr int FirstFrameCentis = 60;
    static constexpr int HoldCentis = 250;

    TimeLapsePlan() = default;
    explicit TimeLapsePlan(std::vector<int32_t> order);

    // The coloured regions of a level in colouring order, keeping only ids the level has and
    // regions that can be coloured (a save from another version of the level may hold others).
    static std::vector<int32_t> ColoringOrder(const LevelFileData& file, const LevelSaveData& progress);

    const std::vector<int32_t>& Order() const { return order; }
    size_t RegionCount() const { return order.size(); }
    bool Empty() const { return order.empty(); }
    // Seconds from the uncoloured picture to the last region; 0 without regions.
    double Duration() const { return duration; }
    // How many regions (a prefix of Order()) are shown at a time since the start, 0..RegionCount().
    size_t ShownAt(double seconds) const;

    // Regions each export frame adds, and the number of such frames (1..MaxSteps; 0 without regions).
    size_t RegionsPerStep() const { return perStep; }
    int Steps() const { return steps; }
    // Regions shown after step k (0: the uncoloured frame; Steps(): every region).
    size_t ShownAfterStep(int k) const;
    // The delay of the frames of steps 1..Steps()-1; the last step is held HoldCentis.
    int StepCentis() const { return stepCentis; }
    // Frames of an export: the uncoloured one and one per step.
    int FrameCount() const { return order.empty() ? 0 : steps + 1; }
    // The delay of export frame f (0..FrameCount()-1), hundredths of a second.
    int FrameCentis(int frame) const;

private:
    std::vector<int32_t> order;
    double duration = 0;
    size_t perStep = 0;
    int steps = 0;
    int stepCentis = MinStepCentis;
};

} // namespace Cobaltine::Tintwork
