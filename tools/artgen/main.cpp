// tintwork-artgen KIND SEED OUT.svg
// Writes one generated picture. KIND is "mandala", "glass" or "tiling"; SEED a decimal number.
// The same kind and seed always give the same bytes. Exit status 0 on success, 2 on bad
// arguments, 1 when the file cannot be written.
#include "GlassGenerator.h"
#include "MandalaGenerator.h"
#include "TilingGenerator.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tintwork-artgen mandala|glass|tiling SEED OUT.svg\n");
        return 2;
    }
    std::string kind = argv[1];
    uint64_t seed = 0;
    const char* end = argv[2] + std::strlen(argv[2]);
    auto [ptr, ec] = std::from_chars(argv[2], end, seed);
    if (ec != std::errc() || ptr != end) {
        std::fprintf(stderr, "tintwork-artgen: the seed must be a decimal number, got \"%s\"\n", argv[2]);
        return 2;
    }
    ArtGen::SvgWriter svg;
    if (kind == "mandala") {
        svg = ArtGen::MandalaGenerator::Generate(seed);
    } else if (kind == "glass") {
        svg = ArtGen::GlassGenerator::Generate(seed);
    } else if (kind == "tiling") {
        svg = ArtGen::TilingGenerator::Generate(seed);
    } else {
        std::fprintf(stderr, "tintwork-artgen: unknown kind \"%s\" (mandala, glass or tiling)\n",
                     kind.c_str());
        return 2;
    }
    return svg.WriteFile(argv[3]) ? 0 : 1;
}
