// Cold starts to the first presented frame, the game next to a minimal SDL program of our own
// (minimal_sdl_start) started the same way in the same run: each iteration starts a fresh process
// and times it from the spawn to the line "presented" that each program prints once its frame is
// presented (the game through its script's `print` step); the exit that follows is not timed (its
// median is the counter exit_ms). Headless: the home screen (what `make play` opens: the boot scene
// goes on to the game's library, whose first frame is the second frame of the run), the boot
// scene's first frame (a script step runs after the whole frame, so this includes building the game
// scene that the boot scene asks for in that frame), and the level preview (--level fox). In a
// window (only with a display, e.g. under xvfb-run): the home screen and the level preview.
#include "support/MedianReporter.h"
#include "support/ProcessRunner.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string DataDir = "/tmp/tw-start-bench-data";

// A script of the game: the frames, a check of the screen they reach, and the announcement.
// Scripts written so far, removed with the data folder when the benchmark ends.
std::vector<std::string>& Scratch() {
    static std::vector<std::string> paths;
    return paths;
}
std::string Script(const std::string& name, const std::string& steps) {
    const std::string path = "/tmp/tw-start-bench-" + std::to_string(getpid()) + "-" + name + ".script";
    std::ofstream(path) << steps << "print presented\nquit\n";
    Scratch().push_back(path);
    return path;
}
std::string HomeScript() {
    return Script("home", "frames 2\nexpect-screen library\n");
}
std::string FirstFrameScript() {
    return Script("first", "frames 1\n");
}

void Start(benchmark::State& state, std::vector<std::string> args) {
    double exitSeconds = 0;
    for (auto _ : state) {
        const BenchProcess::Result r = BenchProcess::Run(args, "presented");
        if (!r.ok) {
            state.SkipWithError(("cannot run " + args[0] + " to its first frame").c_str());
            return;
        }
        state.SetIterationTime(r.secondsToLine);
        exitSeconds = r.secondsToExit;
    }
    state.counters["exit_ms"] = exitSeconds * 1000.0;
}

bool HasDisplay() {
    return std::getenv("DISPLAY") != nullptr;
}

void BM_MinimalSdlHeadless(benchmark::State& state) {
    Start(state, {TW_MINIMAL_SDL, "--headless"});
}
void BM_GameHeadlessHome(benchmark::State& state) {
    Start(state, {TW_GAME, "--headless", "--data-dir", DataDir, "--script", HomeScript()});
}
void BM_GameHeadlessBoot(benchmark::State& state) {
    Start(state, {TW_GAME, "--headless", "--data-dir", DataDir, "--script", FirstFrameScript()});
}
void BM_GameHeadlessLevelPreview(benchmark::State& state) {
    Start(state,
          {TW_GAME, "--headless", "--level", "fox", "--data-dir", DataDir, "--script", FirstFrameScript()});
}
void BM_MinimalSdlWindow(benchmark::State& state) {
    if (!HasDisplay())
        return state.SkipWithError("no display");
    Start(state, {TW_MINIMAL_SDL});
}
void BM_GameWindowHome(benchmark::State& state) {
    if (!HasDisplay())
        return state.SkipWithError("no display");
    Start(state, {TW_GAME, "--data-dir", DataDir, "--script", HomeScript()});
}
void BM_GameWindowLevelPreview(benchmark::State& state) {
    if (!HasDisplay())
        return state.SkipWithError("no display");
    Start(state, {TW_GAME, "--level", "fox", "--data-dir", DataDir, "--script", FirstFrameScript()});
}

// Interleaved by benchmark, each 5 repetitions of 3 starts (BenchMedian::Run's default repetitions).
#define TW_START_BENCH(fn) BENCHMARK(fn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)
TW_START_BENCH(BM_MinimalSdlHeadless);
TW_START_BENCH(BM_GameHeadlessHome);
TW_START_BENCH(BM_GameHeadlessBoot);
TW_START_BENCH(BM_GameHeadlessLevelPreview);
TW_START_BENCH(BM_MinimalSdlWindow);
TW_START_BENCH(BM_GameWindowHome);
TW_START_BENCH(BM_GameWindowLevelPreview);

} // namespace

int main(int argc, char** argv) {
    BenchMedian::Reporter reporter;
    BenchMedian::Run(argc, argv, reporter);
    reporter.PrintRatio("cold start headless, home screen / minimal SDL program", "BM_GameHeadlessHome",
                        "BM_MinimalSdlHeadless");
    reporter.PrintRatio("cold start headless, boot scene / minimal SDL program", "BM_GameHeadlessBoot",
                        "BM_MinimalSdlHeadless");
    reporter.PrintRatio("cold start headless, level preview / minimal SDL program",
                        "BM_GameHeadlessLevelPreview", "BM_MinimalSdlHeadless");
    reporter.PrintRatio("cold start in a window, home screen / minimal SDL program", "BM_GameWindowHome",
                        "BM_MinimalSdlWindow");
    reporter.PrintRatio("cold start in a window, level preview / minimal SDL program",
                        "BM_GameWindowLevelPreview", "BM_MinimalSdlWindow");
    std::error_code ignored;
    for (const std::string& path : Scratch())
        std::filesystem::remove(path, ignored);
    std::filesystem::remove_all(DataDir, ignored);
    return 0;
}
