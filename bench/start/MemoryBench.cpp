// Peak memory of a play of the largest catalogue level (the biggest "_bytes" file the content build
// wrote) at 1080 x 1920, headless: each repetition starts a fresh game process that opens the level,
// colours regions, pinches, pans, takes a hint and quits, and reads the child's peak resident set
// (getrusage through wait4). Printed next to the budget, four RGBA copies of the picture plus 40 MB, and next
// to the minimal SDL program's peak at the same frame size measured in the same run.
#include "levels/LevelFileParser.h"
#include "support/MedianReporter.h"
#include "support/ProcessRunner.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int FrameWidth = 1080, FrameHeight = 1920;

struct Largest {
    std::string id;
    int width = 0, height = 0;
    size_t regions = 0;
};

const Largest& LargestLevel() {
    static const Largest largest = [] {
        Largest best;
        uintmax_t size = 0;
        std::filesystem::path file;
        const std::filesystem::path dir = std::filesystem::path(TW_RESOURCES_DIR) / "levels";
        if (std::filesystem::exists(dir))
            for (const auto& entry : std::filesystem::directory_iterator(dir))
                if (entry.path().string().ends_with("_bytes") && entry.file_size() > size) {
                    size = entry.file_size();
                    file = entry.path();
                }
        if (file.empty())
            throw std::runtime_error("no level files under " + dir.string() + " (build tw_content first)");
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        auto parsed = Cobaltine::Tintwork::LevelFileParser::Parse(bytes);
        if (!parsed.Ok())
            throw std::runtime_error(parsed.error);
        const std::string name = file.filename().string();
        best.id = name.substr(0, name.size() - std::string("_bytes").size());
        best.width = parsed.data->imageWidth;
        best.height = parsed.data->imageHeight;
        best.regions = parsed.data->regions.size();
        return best;
    }();
    return largest;
}

// The child's peak resident set in MB; < 0 when it could not run or failed.
double PeakMegabytes(std::vector<std::string> args) {
    const BenchProcess::Result r = BenchProcess::Run(std::move(args));
    return r.ok ? r.peakMegabytes : -1;
}

// A play: the level opens, a colour is chosen, a handful of taps, a pinch in and out, a pan, a hint.
std::string PlayScript() {
    const std::string path = "/tmp/tw-memory-bench-" + std::to_string(getpid()) + ".script";
    std::ofstream out(path);
    out << "frames 3\ntap-colour 1\n";
    const Largest& level = LargestLevel();
    for (int k = 1; k <= 8; ++k)
        out << "tap-picture " << level.width * k / 9 << " " << level.height * (9 - k) / 9 << "\n";
    // A hint zooms far in on the smallest region left: the deepest zoom a player reaches.
    out << "pinch 540 960 1 3 0.5\ndrag 300 900 700 1100 0.4\npinch 540 960 3 1 0.5\ntap-colour 2\nframes "
           "5\ntap-object hint_button\nwait 1.5\nquit\n";
    return path;
}

void Measure(benchmark::State& state, const std::vector<std::string>& args) {
    for (auto _ : state) {
        const double mb = PeakMegabytes(args);
        if (mb < 0) {
            state.SkipWithError(("cannot run " + args[0]).c_str());
            return;
        }
        state.counters["peak_MB"] = mb;
    }
}

void BM_PeakMinimalSdl(benchmark::State& state) {
    Measure(state, {TW_MINIMAL_SDL, "--headless", std::to_string(FrameWidth), std::to_string(FrameHeight)});
}

void BM_PeakPlayLargestLevel(benchmark::State& state) {
    const std::string data = "/tmp/tw-memory-bench-data-" + std::to_string(getpid());
    std::filesystem::remove_all(data);
    Measure(state,
            {TW_GAME, "--headless", "--size", std::to_string(FrameWidth) + "x" + std::to_string(FrameHeight),
             "--level", LargestLevel().id, "--data-dir", data, "--script", PlayScript()});
    std::filesystem::remove_all(data);
}

BENCHMARK(BM_PeakMinimalSdl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PeakPlayLargestLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    BenchMedian::Reporter reporter;
    BenchMedian::Run(argc, argv, reporter);
    const Largest& level = LargestLevel();
    const double game = reporter.MedianCounter("BM_PeakPlayLargestLevel", "peak_MB");
    const double minimal = reporter.MedianCounter("BM_PeakMinimalSdl", "peak_MB");
    const double rgba = double(level.width) * level.height * 4 / (1024.0 * 1024.0);
    const double budget = 4 * rgba + 40;
    if (game > 0)
        std::printf("peak memory of a play of %s (%d x %d, %zu regions) at %d x %d: %.1f MB (median of %zu); "
                    "budget 4 x %.1f MB + 40 MB = %.1f MB: %s; minimal SDL program at that size %.1f MB\n",
                    level.id.c_str(), level.width, level.height, level.regions, FrameWidth, FrameHeight, game,
                    reporter.Repetitions("BM_PeakPlayLargestLevel"), rgba, budget,
                    game <= budget ? "within" : "over", minimal);
    std::error_code ignored;
    std::filesystem::remove("/tmp/tw-memory-bench-" + std::to_string(getpid()) + ".script", ignored);
    return 0;
}
