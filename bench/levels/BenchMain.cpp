// Runs the level benchmarks and closes with the ratios against the references measured in the
// same run, from the median of the repetitions (these machines are shared, so absolute figures
// vary; ratios much less).
#include "support/MedianReporter.h"

#include <cstdio>

int main(int argc, char** argv) {
    BenchMedian::Reporter reporter;
    BenchMedian::Run(argc, argv, reporter);
    // Throughput ratio: the copy takes the same bytes, so time copy / time parse.
    const double parse = reporter.MedianMs("BM_ParseLevel"), copy = reporter.MedianMs("BM_CopyLevelBytes");
    if (parse > 0 && copy > 0)
        std::printf("parse / copy throughput: %.3f (parse %.4f ms, copy %.4f ms; medians of %zu)\n",
                    copy / parse, parse, copy, reporter.Repetitions("BM_ParseLevel"));
    // Load manager runs against the serial parse of the same files.
    for (const char* run : {"BM_LoadManager100LevelsUnpaced", "BM_LoadManager100LevelsPaced60"})
        reporter.PrintRatio((std::string(run) + " / serial parse of the same files").c_str(), run,
                            "BM_ParseAllSerially");
    benchmark::Shutdown();
    return 0;
}
