// Runs the level benchmarks and closes with the ratios against the references measured in the
// same run (these machines are shared, so absolute figures vary; ratios much less).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace {
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal, so saved output stays plain text.
    RatioReporter() : ConsoleReporter(isatty(1) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            auto bps = run.counters.find("bytes_per_second");
            if (bps != run.counters.end())
                bytesPerSecond[run.benchmark_name()] = bps->second.value;
            seconds[run.benchmark_name()] = run.GetAdjustedRealTime() / 1e3; // reported in ms
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> bytesPerSecond;
    std::map<std::string, double> seconds;
};
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& b = reporter.bytesPerSecond;
    if (b.count("BM_ParseLevel") && b.count("BM_CopyLevelBytes"))
        std::printf("parse / copy throughput: %.3f (parse %.0f MB/s, copy %.0f MB/s)\n",
                    b["BM_ParseLevel"] / b["BM_CopyLevelBytes"], b["BM_ParseLevel"] / 1e6,
                    b["BM_CopyLevelBytes"] / 1e6);
    // Load manager runs against the serial parse of the same files (names carry suffixes such as
    // "/iterations:5/real_time", so they are matched by prefix).
    auto find = [&](const std::string& prefix) -> const double* {
        for (auto& [name, value] : reporter.seconds)
            if (name.rfind(prefix, 0) == 0)
                return &value;
        return nullptr;
    };
    const double* serial = find("BM_ParseAllSerially");
    for (const char* run : {"BM_LoadManager100LevelsUnpaced", "BM_LoadManager100LevelsPaced60"})
        if (const double* t = find(run); t && serial)
            std::printf("%s / serial parse of the same files: %.2f\n", run, *t / *serial);
    benchmark::Shutdown();
    return 0;
}
