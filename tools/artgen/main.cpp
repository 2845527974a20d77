// tintwork-artgen KIND SEED OUT.svg [DENSITY]
// Writes one generated picture. KIND names a generator (see Kinds below); SEED is a decimal
// number; DENSITY (default 1) scales how fine the detail is, for the kinds that take it (2 gives
// about two to three times the regions of 1). The same arguments always give the same bytes.
// Exit status 0 on success, 2 on bad arguments, 1 when the file cannot be written.
#include "BirdGenerator.h"
#include "GardenGenerator.h"
#include "GlassGenerator.h"
#include "HolidayGenerator.h"
#include "LowPolyGenerator.h"
#include "MandalaGenerator.h"
#include "OutdoorGenerator.h"
#include "QuiltGenerator.h"
#include "StillLifeGenerator.h"
#include "TilingGenerator.h"
#include "TownGenerator.h"
#include "ZentangleGenerator.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Generator = ArtGen::SvgWriter (*)(uint64_t seed, double density);

struct Kind {
    const char* name;
    Generator generate;
};

const Kind Kinds[] = {
    {"mandala", ArtGen::MandalaGenerator::Generate},
    {"glass", ArtGen::GlassGenerator::Generate},
    {"tiling", [](uint64_t seed, double) { return ArtGen::TilingGenerator::Generate(seed); }},
    {"zentangle", ArtGen::ZentangleGenerator::Generate},
    {"lowpoly", ArtGen::LowPolyGenerator::Generate},
    {"quilt", ArtGen::QuiltGenerator::Generate},
    {"vases", ArtGen::StillLifeGenerator::Vases},
    {"cakes", ArtGen::StillLifeGenerator::Cakes},
    {"garden", ArtGen::GardenGenerator::Generate},
    {"bird", ArtGen::BirdGenerator::Generate},
    {"town", ArtGen::TownGenerator::Generate},
    {"balloons", ArtGen::OutdoorGenerator::Balloons},
    {"reef", ArtGen::OutdoorGenerator::Reef},
    {"holiday", ArtGen::HolidayGenerator::Generate},
};

std::string KindNames() {
    std::string names;
    for (const Kind& kind : Kinds)
        names += names.empty() ? kind.name : std::string("|") + kind.name;
    return names;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: tintwork-artgen %s SEED OUT.svg [DENSITY]\n", KindNames().c_str());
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
    double density = 1;
    if (argc == 5) {
        char* densityEnd = nullptr;
        density = std::strtod(argv[4], &densityEnd);
        if (densityEnd == argv[4] || *densityEnd != '\0' || !(density >= 0.25 && density <= 4)) {
            std::fprintf(stderr, "tintwork-artgen: the density must be a number from 0.25 to 4, got \"%s\"\n",
                         argv[4]);
            return 2;
        }
    }
    for (const Kind& k : Kinds)
        if (kind == k.name)
            return k.generate(seed, density).WriteFile(argv[3]) ? 0 : 1;
    std::fprintf(stderr, "tintwork-artgen: unknown kind \"%s\" (%s)\n", kind.c_str(), KindNames().c_str());
    return 2;
}
