/*
 * Works out the timing of a replay once, in the constructor, from the number of regions alone.
 * ShownAt answers for a continuous clock, while ShownAfterStep and FrameCentis answer for numbered
 * export frames; all three leave the plan unchanged.
 */
#include "timelapse/TimeLapsePlan.h"

#include "levels/LevelFileData.h"
#include "levels/LevelSaveData.h"

#include <algorithm>
#include <cmath>

namespace Cobaltine::Tintwork {

TimeLapsePlan::TimeLapsePlan(std::vector<int32_t> regions) : order(std::move(regions)) {
    const size_t n = order.size();
    // An empty order keeps the field defaults, so duration and steps stay 0 and the division by
    // steps is never reached.
    if (n == 0)
        return;
    duration = std::clamp(double(n) * SecondsPerRegion, MinSeconds, MaxSeconds);
    // Both divisions round up. For 250 regions, perStep is 3 and steps is 84, the last step adding
    // a single region; 7 seconds over 84 steps gives 8 hundredths each.
    perStep = (n + size_t(MaxSteps) - 1) / size_t(MaxSteps);
    steps = int((n + perStep - 1) / perStep);
    stepCentis = std::max(MinStepCentis, int(std::lround(duration * 100.0 / double(steps))));
}

std::vector<int32_t> TimeLapsePlan::ColoringOrder(const LevelFileData& file, const LevelSaveData& progress) {
    std::vector<int32_t> result;
    result.reserve(progress.coloredRegions.Size());
    for (int32_t id : progress.coloredRegions)
        if (id >= 0 && size_t(id) < file.regions.size() && file.regions[size_t(id)].colorIndex >= 0 &&
            size_t(file.regions[size_t(id)].colorIndex) < file.colors.size())
            result.push_back(id);
    return result;
}

size_t TimeLapsePlan::ShownAt(double seconds) const {
    if (order.empty() || seconds <= 0)
        return 0;
    if (seconds >= duration)
        return order.size();
    // A small allowance, so a frame clock that lands a rounding error before a region's time
    // still shows it on that frame.
    const double shown = std::floor(seconds * double(order.size()) / duration + 1e-9);
    return std::min(order.size(), size_t(shown));
}

size_t TimeLapsePlan::ShownAfterStep(int k) const {
    if (k <= 0)
        return 0;
    // The cap handles a short last group: step 84 of 3 regions would give 252 where there are only
    // 250.
    return std::min(order.size(), size_t(k) * perStep);
}

int TimeLapsePlan::FrameCentis(int frame) const {
    if (frame <= 0)
        return FirstFrameCentis;
    return frame >= steps ? HoldCentis : stepCentis;
}

} // namespace Cobaltine::Tintwork
