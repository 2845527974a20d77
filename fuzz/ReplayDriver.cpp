// Replays a fuzz target's seed corpus without libFuzzer: every file as it is, then a fixed set of
// deterministic mutations of each (truncations, bit flips, byte overwrites). The sanitizers of the
// test build turn any fault into a failure.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR...\n", argv[0]);
        return 2;
    }
    size_t runs = 0, files = 0;
    for (int a = 1; a < argc; ++a) {
        if (!std::filesystem::is_directory(argv[a])) {
            std::fprintf(stderr, "no corpus folder %s\n", argv[a]);
            return 2;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[a])) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ++files;
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++runs;
            uint32_t seed = 2166136261u;
            for (int m = 0; m < 64 && !bytes.empty(); ++m) {
                std::vector<uint8_t> copy = bytes;
                seed = seed * 1664525u + 1013904223u;
                size_t at = seed % copy.size();
                switch (m % 4) {
                case 0: copy.resize(at); break;
                case 1: copy[at] ^= uint8_t(1u << (seed >> 29)); break;
                case 2: copy[at] = 0xFF; break;
                case 3: copy[at] = uint8_t(seed >> 8); break;
                }
                LLVMFuzzerTestOneInput(copy.data(), copy.size());
                ++runs;
            }
        }
    }
    std::printf("replayed %zu inputs from %zu corpus files\n", runs, files);
    return files > 0 ? 0 : 1;
}
