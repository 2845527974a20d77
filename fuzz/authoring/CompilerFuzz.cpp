// Fuzz target for the level compiler's outside input: PNG and SVG bytes. Whatever the bytes, the
// compiler answers a level or an error; a level always passes the level checks and survives the
// write and parse round trip unchanged.
#include "authoring/CompileReport.h"
#include "authoring/LevelCompiler.h"
#include "authoring/PictureLint.h"
#include "common/Log.h"
#include "levels/LevelChecks.h"
#include "levels/LevelFileParser.h"
#include "levels/LevelFileWriter.h"

#include <cstdint>
#include <cstdlib>

namespace {
// Keeps each run small: pictures are compiled at this size, and PNGs whose header asks for more
// pixels than this are skipped (the compiler's own limit is far larger and only costs memory).
constexpr int FuzzLevelSize = 48;
constexpr uint64_t FuzzMaxPngPixels = 256 * 256;

bool PngTooLarge(const uint8_t* data, size_t size) {
    if (size < 24 || data[0] != 0x89)
        return false;
    const auto be32 = [&](size_t at) {
        return uint64_t(data[at]) << 24 | uint64_t(data[at + 1]) << 16 | uint64_t(data[at + 2]) << 8 |
               uint64_t(data[at + 3]);
    };
    return be32(16) * be32(20) > FuzzMaxPngPixels;
}
} // namespace

// SVG text makes librsvg load the font configuration, which stays allocated until exit by design.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libpango\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (PngTooLarge(data, size))
        return 0;
    static Cobaltine::LogCapture* quiet = new Cobaltine::LogCapture();
    quiet->Clear();
    Authoring::CompileOptions options;
    options.size = FuzzLevelSize;
    options.minRadius = 2.0f;
    std::string error;
    // The lint reads the same outside bytes through the same stages: it reports or refuses, and
    // every finding lies inside the picture.
    Authoring::DrawingFrame frame;
    if (auto lint = Authoring::PictureLint::Run(data, size, options, frame, error)) {
        for (const auto& finding : lint->findings)
            if (finding.x < 0 || finding.y < 0 || finding.x >= lint->width || finding.y >= lint->height ||
                finding.message.empty())
                std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    error.clear();
    auto level = Authoring::LevelCompiler(options).Compile(data, size, error);
    if (!level) {
        if (error.empty())
            std::abort();
        return 0;
    }
    if (!Cobaltine::Tintwork::LevelChecks::Run(level->level).Sound())
        std::abort();
    const std::vector<uint8_t> bytes = Cobaltine::Tintwork::LevelFileWriter::Write(level->level);
    auto parsed = Cobaltine::Tintwork::LevelFileParser::Parse(bytes);
    if (!parsed.Ok() || !(*parsed.data == level->level))
        std::abort();
    (void)Authoring::CompileReport::Measure(*level);
    return 0;
}
