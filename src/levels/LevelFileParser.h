#pragma once
// Reads the binary level file into a LevelFileData. No thread of its own: LoadWorker runs it on a
// parser thread, and tools, tests and fuzz targets call Parse directly.
//
// Format (every field 4 bytes, little-endian, no header magic, no padding):
//   int32 imageWidth, int32 imageHeight, int32 N, N x (int32 red, green, blue in 0..255), int32 M,
//   M region records: int32 colorIndex, x, y, width, height, numberX, numberY, numberSize,
//   int32 P, P x (float32 x, float32 y), int32 T, T x int32 triangle entry.
// Bytes after the last region are ignored. Negative M, P or T mean an empty list.
//
// Refused, with a message naming what is wrong and the byte offset (and region) where it is:
//   - a read past the end of the bytes;
//   - a negative palette count;
//   - any count whose entries cannot fit in the bytes that remain (checked before anything is
//     allocated, so a few bytes can never ask for gigabytes);
//   - a non-negative colorIndex outside the palette, a triangle entry outside its region's points
//     (later stages index with these values without further checks).
// Other values (channels outside 0..255, triangle counts that are not multiples of 3, picture
// sizes below 1) are kept as they are; LevelChecks reports them.
//
// Stop check points: after the header, before every palette colour, after the palette and before
// every region record, never inside a region; a stop request ends parsing within one region and
// leaves the partly filled data.
#include "levels/LevelFileData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

namespace Cobaltine::Tintwork {

struct LevelFileParseResult {
    // Set when parsing succeeded or was stopped; none after a failure.
    std::unique_ptr<LevelFileData> data;
    // Empty unless parsing failed.
    std::string error;
    // Parsing gave up at a stop check point; data is partial.
    bool stopped = false;

    bool Ok() const { return data && error.empty() && !stopped; }
};

class LevelFileParser {
public:
    // Thrown by ParseLevelFile for malformed bytes; what() is the message described above.
    class FormatError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
    using StopCheck = std::function<bool()>;

    // The bytes must outlive the parser. stopRequested may be empty (never stops).
    explicit LevelFileParser(std::span<const uint8_t> bytes, StopCheck stopRequested = {});

    // Parses from the start. Throws FormatError; returns the data, partial if a stop was requested.
    std::unique_ptr<LevelFileData> ParseLevelFile();
    // The read position: after a failure, where the offending field starts.
    size_t ByteIndex() const { return byteIndex; }
    bool GaveUp() const { return gaveUp; }

    // Never throws.
    static LevelFileParseResult Parse(std::span<const uint8_t> bytes, StopCheck stopRequested = {});

private:
    bool Stopping();
    void ParseLevelFileContents(LevelFileData& levelFileData);
    void ParseColors(LevelFileData& levelFileData);
    void ParseRegions(LevelFileData& levelFileData);
    Region ParseRegion(int32_t id, size_t paletteSize);
    void ParseRegionPoints(Region& region);
    void ParseRegionTriangles(Region& region);
    int32_t GetNextInt(const char* what);
    float GetNextFloat(const char* what);
    // Fails unless count entries of entrySize bytes (plus trailing bytes) fit in what remains.
    void RequireRoom(int64_t count, size_t entrySize, size_t trailing, const char* what, size_t countOffset);
    [[noreturn]] void Fail(const std::string& message) const;

    std::span<const uint8_t> bytes;
    StopCheck stopRequested;
    size_t byteIndex = 0;
    int32_t currentRegion = -1; // the region being read, for messages; -1 outside regions
    bool gaveUp = false;
};

} // namespace Cobaltine::Tintwork
