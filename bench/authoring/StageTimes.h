#pragma once
// The level compiler's stage times summed over a benchmark's compiles and reported per iteration:
// what the compile and photo benchmarks show beside their totals.
#include "authoring/CompiledLevel.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace CompilerBench {

struct StageTimes {
    std::map<std::string, double> seconds; // stage name -> seconds over every compile so far

    void Add(const Authoring::CompiledLevel& level) {
        for (const auto& t : level.stageTimes)
            seconds[t.name] += t.seconds;
    }
    // ms_<stage>: milliseconds a stage took per iteration; with megapixels (compiled per iteration)
    // above 0 also s_per_MP, the seconds of the whole compile per megapixel.
    void Report(benchmark::State& state, double megapixels = 0) const {
        double total = 0;
        for (const auto& [name, s] : seconds) {
            state.counters["ms_" + name] = benchmark::Counter(s * 1000.0 / double(state.iterations()));
            total += s;
        }
        if (megapixels > 0)
            state.counters["s_per_MP"] = benchmark::Counter(total / double(state.iterations()) / megapixels);
    }
};

} // namespace CompilerBench
