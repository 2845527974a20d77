/*
 * Checks how a list of region ids becomes a time-lapse: its length in seconds, how many regions a
 * step adds, how long frames last, and how many regions show at a given time or after a given
 * step. Ids supplies plans of a chosen size, and the expected numbers are worked out by hand. The
 * last test covers the stage before that, where the id list itself is built from a level and its
 * saved progress.
 */
#include "timelapse/TimeLapsePlan.h"
#include "levels/LevelSaveData.h"
#include "timelapse/TimeLapseFixture.h"

#include <numeric>

using namespace TimeLapseTest;

namespace {
std::vector<int32_t> Ids(size_t n) {
    std::vector<int32_t> ids(n);
    std::iota(ids.begin(), ids.end(), 0);
    return ids;
}
} // namespace

TEST(TimeLapsePlan, LastsAFewSecondsWhateverTheRegionCount) {
    // Past 100 regions the steps stay within 100 by adding more regions at a time. For 101 regions
    // that is 2 a step, so 51 steps, and 700 / 51 = 13.7 rounds to 14 hundredths. Because of the
    // rounding, steps times StepCentis can miss Duration: 4 * 38 = 152 against 150.
    struct Case {
        size_t regions;
        double seconds;
        size_t perStep;
        int steps;
        int stepCentis;
    } cases[] = {
        {1, 1.5, 1, 1, 150},   {4, 1.5, 1, 4, 38},      {10, 3.5, 1, 10, 35},
        {20, 7.0, 1, 20, 35},  {100, 7.0, 1, 100, 7},   {101, 7.0, 2, 51, 14},
        {500, 7.0, 5, 100, 7}, {5000, 7.0, 50, 100, 7}, {250, 7.0, 3, 84, 8},
    };
    for (const Case& c : cases) {
        const TimeLapsePlan plan(Ids(c.regions));
        EXPECT_DOUBLE_EQ(plan.Duration(), c.seconds) << c.regions;
        EXPECT_EQ(plan.RegionsPerStep(), c.perStep) << c.regions;
        EXPECT_EQ(plan.Steps(), c.steps) << c.regions;
        EXPECT_EQ(plan.StepCentis(), c.stepCentis) << c.regions;
        // One frame more than the steps, since frame 0 comes before anything is added.
        EXPECT_EQ(plan.FrameCount(), c.steps + 1) << c.regions;
        EXPECT_LE(plan.FrameCount(), TimeLapsePlan::MaxSteps + 1);
        EXPECT_EQ(plan.ShownAfterStep(plan.Steps()), c.regions);
        EXPECT_EQ(plan.FrameCentis(0), TimeLapsePlan::FirstFrameCentis);
        EXPECT_EQ(plan.FrameCentis(plan.Steps()), TimeLapsePlan::HoldCentis);
    }
}

TEST(TimeLapsePlan, ShowsEachRegionAtItsTimeInOrder) {
    const TimeLapsePlan plan(Ids(10)); // 3.5 s: a region every 0.35 s
    EXPECT_EQ(plan.ShownAt(0), 0u);
    EXPECT_EQ(plan.ShownAt(0.34), 0u);
    EXPECT_EQ(plan.ShownAt(0.35), 1u);
    // 1.0 / 0.35 = 2.86, and a region counts once its whole interval has passed, so 2 are shown.
    EXPECT_EQ(plan.ShownAt(1.0), 2u);
    EXPECT_EQ(plan.ShownAt(3.49), 9u);
    EXPECT_EQ(plan.ShownAt(3.5), 10u);
    EXPECT_EQ(plan.ShownAt(100), 10u);
    size_t last = 0;
    for (double t = 0; t < 4; t += 1.0 / 60) {
        const size_t shown = plan.ShownAt(t);
        EXPECT_GE(shown, last) << t;
        EXPECT_LE(shown - last, 1u) << "a 60 Hz frame adds at most one region of ten at " << t;
        last = shown;
    }
}

TEST(TimeLapsePlan, StepsAddEqualGroupsTheLastOneSmaller) {
    const TimeLapsePlan plan(Ids(250)); // 3 a step: 84 steps, the last one adds one
    for (int k = 1; k < plan.Steps(); ++k)
        EXPECT_EQ(plan.ShownAfterStep(k) - plan.ShownAfterStep(k - 1), 3u) << k;
    // 83 * 3 = 249, which leaves one region of the 250 for step 84.
    EXPECT_EQ(plan.ShownAfterStep(84) - plan.ShownAfterStep(83), 1u);
    EXPECT_EQ(plan.ShownAfterStep(0), 0u);
}

TEST(TimeLapsePlan, AnEmptyPlanHasNoFrames) {
    const TimeLapsePlan plan;
    EXPECT_TRUE(plan.Empty());
    // Not Steps() + 1 as for a filled plan: without regions there is no opening frame either.
    EXPECT_EQ(plan.FrameCount(), 0);
    EXPECT_EQ(plan.Steps(), 0);
    EXPECT_EQ(plan.ShownAt(5), 0u);
    EXPECT_DOUBLE_EQ(plan.Duration(), 0);
}

TEST(TimeLapsePlan, TheOrderIsTheColouringOrderOfRegionsTheLevelHas) {
    LevelFileData file = GridLevel(3, 2, 40);
    file.regions[4].colorIndex = -1; // never coloured
    LevelSaveData progress;
    // The 3 x 2 grid has regions 0 to 5, so 99 and -3 match nothing, and 4 has just lost its
    // colour. The rest keep the order they were added in, not id order.
    for (int32_t id : {5, 2, 99, 4, -3, 0, 3})
        progress.coloredRegions.Add(id);
    EXPECT_EQ(TimeLapsePlan::ColoringOrder(file, progress), (std::vector<int32_t>{5, 2, 0, 3}));

    // The order read back from the saved form is the order coloured.
    LevelSaveData read;
    ASSERT_TRUE(read.FromJson(progress.ToJson()));
    EXPECT_EQ(TimeLapsePlan::ColoringOrder(file, read), (std::vector<int32_t>{5, 2, 0, 3}));
}
