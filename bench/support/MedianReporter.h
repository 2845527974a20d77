#pragma once
// The console reporter of every benchmark program here, which also keeps every repetition of each
// benchmark and closes the run with ratios between benchmarks taken from the MEDIAN of their
// repetitions (a single noisy repetition on a shared machine does not decide the figure).
//
//   int main(int argc, char** argv) {
//       BenchMedian::Reporter reporter;
//       BenchMedian::Run(argc, argv, reporter);          // 5 repetitions unless the flags say else
//       reporter.PrintRatio("rebuild / copy", "BM_Rebuild", "BM_Copy");
//   }
//
// Names are matched by prefix, so suffixes such as "/repeats:5" or "/real_time" need not be given.
// Times are milliseconds: real time for benchmarks marked UseRealTime (or UseManualTime), CPU time for the
// others. The console shows the aggregates (mean, median, spread) of the repetitions; with a single
// repetition, that repetition.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace BenchMedian {

class Reporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal, so saved output stays plain text.
    Reporter() : ConsoleReporter(isatty(1) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            Samples& s = samples[run.run_name.str()];
            // Real time for benchmarks that ask for it (threads, waits, whole frames), CPU time for
            // the others: on a shared machine a single thread's CPU time is what the code costs.
            // Manual times (SetIterationTime) are wall times the benchmark measured itself.
            const bool real = run.run_name.time_type.find("real_time") != std::string::npos ||
                              run.run_name.time_type.find("manual_time") != std::string::npos;
            const double ms =
                (real ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) * ToMilliseconds(run.time_unit);
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") {
                    s.median = ms;
                    s.repetitions = size_t(run.repetitions);
                    // Only aggregates reach the reporter when just they are displayed.
                    for (const auto& [name, counter] : run.counters)
                        s.medianCounters[name] = counter.value;
                }
                continue;
            }
            s.milliseconds.push_back(ms);
            for (const auto& [name, counter] : run.counters)
                s.counters[name].push_back(counter.value);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median real time in ms of the first benchmark whose name starts with prefix; < 0 if none.
    double MedianMs(const std::string& prefix) const {
        const Samples* s = Find(prefix);
        if (!s)
            return -1;
        return s->median >= 0 ? s->median : Median(s->milliseconds);
    }
    // The median of a user counter over the repetitions seen; < 0 if none.
    double MedianCounter(const std::string& prefix, const std::string& counter) const {
        const Samples* s = Find(prefix);
        if (!s)
            return -1;
        if (auto m = s->medianCounters.find(counter); m != s->medianCounters.end())
            return m->second;
        auto it = s->counters.find(counter);
        return it == s->counters.end() ? -1 : Median(it->second);
    }
    size_t Repetitions(const std::string& prefix) const {
        const Samples* s = Find(prefix);
        if (!s)
            return 0;
        return s->median >= 0 ? s->repetitions : s->milliseconds.size();
    }

    // Prints "label: a / b = ratio (a X ms, b Y ms, median of N)" when both ran.
    void PrintRatio(const char* label, const std::string& a, const std::string& b) const {
        const double ta = MedianMs(a), tb = MedianMs(b);
        if (ta < 0 || tb <= 0)
            return;
        std::printf("%s: %.2f (%s %.4f ms, %s %.4f ms; medians of %zu)\n", label, ta / tb, a.c_str(), ta,
                    b.c_str(), tb, Repetitions(a));
    }

    static double Median(std::vector<double> v) {
        if (v.empty())
            return -1;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

private:
    struct Samples {
        std::vector<double> milliseconds; // every repetition seen
        double median = -1;               // the library's median aggregate, when reported
        size_t repetitions = 0;
        std::map<std::string, std::vector<double>> counters;
        std::map<std::string, double> medianCounters; // the library's median aggregate of each
    };
    static double ToMilliseconds(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e-6;
        case benchmark::kMicrosecond:
            return 1e-3;
        case benchmark::kMillisecond:
            return 1;
        default:
            return 1e3; // seconds
        }
    }
    const Samples* Find(const std::string& prefix) const {
        for (const auto& [name, s] : samples)
            if (name.rfind(prefix, 0) == 0 && (name.size() == prefix.size() || name[prefix.size()] == '/'))
                return &s;
        return nullptr;
    }
    std::map<std::string, Samples> samples;
};

// Initialises the library with `repetitions` repetitions unless the command line sets its own, and
// runs every benchmark through reporter.
inline void Run(int argc, char** argv, Reporter& reporter, int repetitions = 5) {
    std::vector<char*> args(argv, argv + argc);
    const std::string flag = "--benchmark_repetitions=" + std::to_string(repetitions);
    static char aggregates[] = "--benchmark_display_aggregates_only=true";
    bool given = false, display = false;
    for (int i = 1; i < argc; ++i) {
        given = given || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
        display = display || std::string(argv[i]).rfind("--benchmark_display_aggregates_only", 0) == 0;
    }
    if (!given)
        args.push_back(const_cast<char*>(flag.c_str()));
    if (!display)
        args.push_back(aggregates);
    int n = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

} // namespace BenchMedian
