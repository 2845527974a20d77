// The level compiler on a generated 2048 x 2048 stained-glass picture and on every picture of
// the catalogue, with the time of every stage. The reference measured in the same run is the PNG
// decode of the same 2048 x 2048 picture (libpng), so the figures read as "compiling costs N PNG
// decodes" whatever the load of the machine.
#include "StageTimes.h"
#include "SyntheticPicture.h"

#include "authoring/LevelCompiler.h"
#include "authoring/PictureDecoder.h"

#include "support/MedianReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

// The picture is generated on the first call and kept for the life of the program, so the decode
// and the compile benchmark work on the same pixels; the ratio printed by main rests on that.
const Engine::Image& Picture2048() {
    static const Engine::Image image = CompilerBench::StainedGlass(2048, 24);
    return image;
}

// Encoding happens once, ahead of the loop, so the timed part is the decode alone.
void BM_DecodePng2048(benchmark::State& state) {
    const std::vector<uint8_t> png = Picture2048().EncodePng();
    for (auto _ : state) {
        auto image = Engine::Image::DecodePng(png.data(), png.size());
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_DecodePng2048)->Unit(benchmark::kMillisecond);

void BM_Compile2048(benchmark::State& state) {
    Authoring::CompileOptions options;
    options.size = 0;
    const Authoring::LevelCompiler compiler(options);
    CompilerBench::StageTimes times;
    size_t regions = 0;
    for (auto _ : state) {
        std::string error;
        auto level = compiler.CompileImage(Picture2048(), error);
        if (!level) {
            state.SkipWithError(error.c_str());
            return;
        }
        // Overwritten rather than summed: the counter shows the region count of the last
        // iteration.
        regions = level->level.regions.size();
        times.Add(*level);
    }
    // The figure is 4.19 megapixels, written out by hand, so it has to change along with the side
    // passed to StainedGlass.
    times.Report(state, 2048.0 * 2048.0 / 1e6);
    state.counters["regions"] = double(regions);
}
BENCHMARK(BM_Compile2048)->Unit(benchmark::kMillisecond);

// A missing folder gives an empty list, which the caller turns into a skipped run. The extension
// must match exactly, so a file ending in .SVG is left out.
std::vector<std::filesystem::path> CataloguePictures() {
    std::vector<std::filesystem::path> out;
    const std::filesystem::path art = std::filesystem::path(TW_SOURCE_DIR) / "content" / "art";
    if (std::filesystem::exists(art))
        for (const auto& e : std::filesystem::recursive_directory_iterator(art))
            if (e.is_regular_file() && e.path().extension() == ".svg")
                out.push_back(e.path());
    // Directory iteration has no specified order; sorting makes runs compile the pictures in the
    // same sequence.
    std::sort(out.begin(), out.end());
    return out;
}

void BM_CompileCatalogue(benchmark::State& state) {
    // All files are read into memory before the loop, which keeps disk access out of the timing.
    std::vector<std::vector<uint8_t>> files;
    for (const auto& path : CataloguePictures()) {
        std::ifstream in(path, std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (files.empty()) {
        state.SkipWithError("no pictures under content/art");
        return;
    }
    const Authoring::LevelCompiler compiler; // the content build's settings: 1024 pixels a side
    CompilerBench::StageTimes times;
    double megapixels = 0;
    for (auto _ : state) {
        // Reset on each pass, so the total covers the catalogue once however many iterations run,
        // while times gathers every compile. Two levels of 1024 x 1024 give 2.10.
        megapixels = 0;
        for (const auto& bytes : files) {
            std::string error;
            auto level = compiler.Compile(bytes.data(), bytes.size(), error);
            if (!level) {
                // One picture that fails to compile ends the whole benchmark before any stage
                // times are reported.
                state.SkipWithError(error.c_str());
                return;
            }
            megapixels += double(level->level.imageWidth) * level->level.imageHeight / 1e6;
            times.Add(*level);
        }
    }
    times.Report(state, megapixels);
    state.counters["pictures"] = double(files.size());
}
// A single iteration is one pass over the whole catalogue; without it the library would choose the
// number of passes itself.
BENCHMARK(BM_CompileCatalogue)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

} // namespace

int main(int argc, char** argv) {
    BenchMedian::Reporter reporter;
    BenchMedian::Run(argc, argv, reporter, 3);
    const double compile = reporter.MedianMs("BM_Compile2048"),
                 decode = reporter.MedianMs("BM_DecodePng2048");
    // Both medians must be positive, which also keeps the division valid. With a compile of 2097
    // ms and a decode of 30 ms the line reads 69.9 and 0.500 s per megapixel.
    if (compile > 0 && decode > 0)
        std::printf("compile / PNG decode of the 2048 x 2048 picture: %.1f (compile %.0f ms, %.3f s per "
                    "megapixel; medians of %zu)\n",
                    compile / decode, compile, compile / 1000.0 / (2048.0 * 2048.0 / 1e6),
                    reporter.Repetitions("BM_Compile2048"));
    return 0;
}
