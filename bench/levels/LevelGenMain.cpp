// tintwork-bench-levelgen OUT [REGIONS [POINTS_PER_REGION]]: writes a generated level file.
#include "LargeLevelGenerator.h"

#include "levels/LevelFileWriter.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

// Returns 0 once the file is written and 2 for bad arguments or a failed write.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT [REGIONS [POINTS_PER_REGION]]\n", argv[0]);
        return 2;
    }
    LevelBench::LevelShape shape;
    // An omitted argument keeps the default from LevelShape.
    if (argc > 2)
        shape.regions = std::atoi(argv[2]);
    if (argc > 3)
        shape.pointsPerRegion = std::atoi(argv[3]);
    // atoi gives 0 for text that is not a number, so such input is rejected here too. Fewer than 3
    // points would leave a region without triangles.
    if (shape.regions < 1 || shape.pointsPerRegion < 3) {
        std::fprintf(stderr, "REGIONS must be at least 1 and POINTS_PER_REGION at least 3\n");
        return 2;
    }
    auto bytes = Cobaltine::Tintwork::LevelFileWriter::Write(LevelBench::GenerateLevel(shape));
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // This also catches a file that could not be opened, because writing to such a stream leaves
    // it failed.
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 2;
    }
    std::printf("%s: %zu bytes, %d regions of %d points\n", argv[1], bytes.size(), shape.regions,
                shape.pointsPerRegion);
    return 0;
}
