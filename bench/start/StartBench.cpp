// Cold starts to the first presented frame, the game next to a minimal SDL program of our own
// (minimal_sdl_start) started the same way in the same run: each iteration starts a fresh process
// and waits for it to exit. Headless: the game draws one frame of the level preview (--level fox)
// and of the boot scene (no flags) and exits. In a window (only with a display, e.g. under
// xvfb-run): the level preview with a script that quits after its first frame.
#include "support/MedianReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

bool RunProcess(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The game logs its start; keep the benchmark's output readable.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0x1 /* O_WRONLY */, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0x1, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string QuitScript() {
    const std::string path = "/tmp/tw-start-bench-" + std::to_string(getpid()) + ".script";
    std::ofstream(path) << "frames 1\nquit\n";
    return path;
}

void Start(benchmark::State& state, std::vector<std::string> args) {
    for (auto _ : state)
        if (!RunProcess(args)) {
            state.SkipWithError(("cannot run " + args[0]).c_str());
            return;
        }
}

bool HasDisplay() {
    return std::getenv("DISPLAY") != nullptr;
}

void BM_MinimalSdlHeadless(benchmark::State& state) {
    Start(state, {TW_MINIMAL_SDL, "--headless"});
}
void BM_GameHeadlessLevelPreview(benchmark::State& state) {
    Start(state, {TW_GAME, "--headless", "--level", "fox", "--data-dir", "/tmp/tw-start-bench-data"});
}
void BM_GameHeadlessBoot(benchmark::State& state) {
    Start(state, {TW_GAME, "--headless", "--data-dir", "/tmp/tw-start-bench-data"});
}
void BM_MinimalSdlWindow(benchmark::State& state) {
    if (!HasDisplay())
        return state.SkipWithError("no display");
    Start(state, {TW_MINIMAL_SDL});
}
void BM_GameWindowLevelPreview(benchmark::State& state) {
    if (!HasDisplay())
        return state.SkipWithError("no display");
    Start(state,
          {TW_GAME, "--level", "fox", "--data-dir", "/tmp/tw-start-bench-data", "--script", QuitScript()});
}

BENCHMARK(BM_MinimalSdlHeadless)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_GameHeadlessLevelPreview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_GameHeadlessBoot)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MinimalSdlWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_GameWindowLevelPreview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    BenchMedian::Reporter reporter;
    BenchMedian::Run(argc, argv, reporter);
    reporter.PrintRatio("cold start headless, level preview / minimal SDL program",
                        "BM_GameHeadlessLevelPreview", "BM_MinimalSdlHeadless");
    reporter.PrintRatio("cold start headless, boot scene / minimal SDL program", "BM_GameHeadlessBoot",
                        "BM_MinimalSdlHeadless");
    reporter.PrintRatio("cold start in a window, level preview / minimal SDL program",
                        "BM_GameWindowLevelPreview", "BM_MinimalSdlWindow");
    return 0;
}
