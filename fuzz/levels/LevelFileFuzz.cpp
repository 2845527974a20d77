// Properties checked on every input: the parse never crashes, reads out of bounds or allocates
// beyond the input's size (the sanitizers and libFuzzer's -rss_limit catch those); it either fails
// with a message and no data or succeeds; what it accepts passes through the checks, and writing it
// back gives bytes that parse to the same content.
#include "levels/LevelChecks.h"
#include "levels/LevelFileParser.h"
#include "levels/LevelFileWriter.h"

#include <cstdlib>
#include <cstring>

using namespace Cobaltine::Tintwork;

namespace {
void Require(bool condition) {
    if (!condition)
        std::abort();
}

bool SameRegion(const Region& a, const Region& b) {
    // Points are compared bit for bit: a NaN coordinate must survive the round trip too.
    return a.id == b.id && a.colorIndex == b.colorIndex && a.bounds == b.bounds && a.numberX == b.numberX &&
           a.numberY == b.numberY && a.numberSize == b.numberSize && a.triangles == b.triangles &&
           a.points.size() == b.points.size() &&
           (a.points.empty() ||
            std::memcmp(a.points.data(), b.points.data(), a.points.size() * sizeof(a.points[0])) == 0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LevelFileParseResult result = LevelFileParser::Parse(std::span<const uint8_t>(data, size));
    if (!result.Ok()) {
        Require(!result.data && !result.error.empty() && !result.stopped);
        return 0;
    }
    const LevelFileData& parsed = *result.data;
    LevelCheckReport report = LevelChecks::Run(parsed);
    Require(report.regionCount == parsed.regions.size());
    for (size_t i = 0; i < parsed.regions.size(); ++i)
        Require(parsed.regions[i].id == int32_t(i));

    LevelFileParseResult again = LevelFileParser::Parse(LevelFileWriter::Write(parsed));
    Require(again.Ok());
    Require(again.data->imageWidth == parsed.imageWidth && again.data->imageHeight == parsed.imageHeight);
    Require(again.data->colors.size() == parsed.colors.size());
    Require(again.data->regions.size() == parsed.regions.size());
    for (size_t i = 0; i < parsed.regions.size(); ++i)
        Require(SameRegion(again.data->regions[i], parsed.regions[i]));
    return 0;
}
