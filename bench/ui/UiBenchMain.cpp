// Runs the UI benchmarks and closes with each one's ratio to its reference measured in the same
// run, from the median of the repetitions.
#include "support/MedianReporter.h"

int main(int argc, char** argv) {
    BenchMedian::Reporter reporter;
    BenchMedian::Run(argc, argv, reporter);
    reporter.PrintRatio("recycling grid scroll frame (10,000 items) / visible items only",
                        "BM_RecyclingGridScrollFrame10000", "BM_VisibleItemsOnlyScrollFrame");
    reporter.PrintRatio("screen swipe frame / idle screen frame", "BM_ScreenSwipeFrame",
                        "BM_IdleScreenFrame");
    reporter.PrintRatio("screen fade frame / idle screen frame", "BM_ScreenFadeFrame", "BM_IdleScreenFrame");
    return 0;
}
