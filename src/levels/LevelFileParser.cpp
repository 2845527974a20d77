/*
 * Turns the bytes of a level file into picture size, palette and regions in one forward pass.
 * Parse wraps a parser object and turns a FormatError into a result, while ParseLevelFile resets
 * the state and lets the error through. The reading methods share byteIndex, which moves past what
 * was read, and currentRegion, which Fail puts into its messages. A list count is checked against
 * the remaining bytes before memory is taken for its entries.
 */
#include "levels/LevelFileParser.h"

#include "common/Format.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace Cobaltine::Tintwork {
namespace {
// Smallest region record: nine int32 fields, P = 0, T = 0 (the count fields included).
constexpr size_t MinRegionRecordSize = 40;

// The caller must have made sure that four bytes can be read at p. Both branches give the same
// value: bytes 1, 2, 0, 0 are 513.
uint32_t LoadLittleEndian32(const uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        uint32_t v;
        std::memcpy(&v, p, 4); // one unaligned load
        return v;
    } else {
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
}

// Reads consecutive 4-byte little-endian fields as T (int32_t, or Vec2 from two float32) straight
// into a vector: a random-access range lets assign allocate once and construct each element from
// the file, without zero-filling first. The bytes need no alignment.
template <class T> class LittleEndianIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = T;
    static constexpr size_t Stride = sizeof(T) == 8 ? 8 : 4;

    explicit LittleEndianIterator(const uint8_t* at) : at(at) {}
    T operator*() const {
        if constexpr (std::is_same_v<T, Vec2>)
            return Vec2(std::bit_cast<float>(LoadLittleEndian32(at)),
                        std::bit_cast<float>(LoadLittleEndian32(at + 4)));
        else
            return static_cast<T>(LoadLittleEndian32(at));
    }
    LittleEndianIterator& operator++() {
        at += Stride;
        return *this;
    }
    LittleEndianIterator operator++(int) {
        auto old = *this;
        at += Stride;
        return old;
    }
    LittleEndianIterator& operator--() {
        at -= Stride;
        return *this;
    }
    LittleEndianIterator& operator-=(difference_type n) { return *this += -n; }
    LittleEndianIterator operator+(difference_type n) const { return LittleEndianIterator(*this) += n; }
    bool operator<(const LittleEndianIterator& o) const { return at < o.at; }
    // n counts elements, not bytes: n = -2 on Vec2 moves back 16 bytes. Stride is unsigned, so
    // without the cast a negative n would be converted to a huge unsigned number before the
    // multiplication.
    LittleEndianIterator& operator+=(difference_type n) {
        at += n * difference_type(Stride);
        return *this;
    }
    // The distance in elements, from which assign knows the final size in advance: 24 bytes are 3
    // points or 6 integers.
    difference_type operator-(const LittleEndianIterator& o) const {
        return (at - o.at) / difference_type(Stride);
    }
    bool operator==(const LittleEndianIterator& o) const { return at == o.at; }

private:
    const uint8_t* at;
};
} // namespace

LevelFileParser::LevelFileParser(std::span<const uint8_t> bytes_, StopCheck stopRequested_)
    : bytes(bytes_), stopRequested(std::move(stopRequested_)) {}

// A stop is not an error: the data comes back partial, with stopped set and error empty, so a
// caller has to look at stopped or use Ok. After a FormatError there is no data and error holds
// the message.
LevelFileParseResult LevelFileParser::Parse(std::span<const uint8_t> bytes, StopCheck stopRequested) {
    LevelFileParseResult result;
    LevelFileParser parser(bytes, std::move(stopRequested));
    try {
        result.data = parser.ParseLevelFile();
        result.stopped = parser.GaveUp();
    } catch (const FormatError& e) {
        result.data.reset();
        result.error = e.what();
    }
    return result;
}

std::unique_ptr<LevelFileData> LevelFileParser::ParseLevelFile() {
    byteIndex = 0;
    currentRegion = -1;
    gaveUp = false;
    auto data = std::make_unique<LevelFileData>();
    ParseLevelFileContents(*data);
    return data;
}

// gaveUp stays set for the rest of the parse once a stop was seen, so an outer method notices a
// stop that ended an inner one, whatever stopRequested answers later.
bool LevelFileParser::Stopping() {
    if (stopRequested && stopRequested())
        gaveUp = true;
    return gaveUp;
}

void LevelFileParser::ParseLevelFileContents(LevelFileData& levelFileData) {
    levelFileData.imageWidth = GetNextInt("image width");
    levelFileData.imageHeight = GetNextInt("image height");
    if (Stopping())
        return;
    ParseColors(levelFileData);
    // ParseColors may have returned in the middle of the palette, with byteIndex on a colour
    // channel. Going on would read that channel as the region count.
    if (Stopping())
        return;
    ParseRegions(levelFileData);
}

void LevelFileParser::ParseColors(LevelFileData& levelFileData) {
    // Kept before the read because GetNextInt moves byteIndex on, and the messages should name
    // where the count itself starts.
    size_t countOffset = byteIndex;
    int32_t n = GetNextInt("palette count");
    if (n < 0)
        Fail(Format("Palette count {0} at byte {1} is negative.", n, countOffset));
    // Each colour is three int32 channels, and the region count follows the palette.
    RequireRoom(n, 12, 4, "palette count", countOffset);
    levelFileData.colors.reserve(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
        if (Stopping())
            return;
        int32_t r = GetNextInt("red channel");
        int32_t g = GetNextInt("green channel");
        int32_t b = GetNextInt("blue channel");
        // Channels are not clamped: 51 becomes 0.2 and 510 becomes 2.0. The file has no alpha, so
        // it is set to 1 here.
        levelFileData.colors.emplace_back(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                                          static_cast<float>(b) / 255.0f, 1.0f);
    }
}

void LevelFileParser::ParseRegions(LevelFileData& levelFileData) {
    size_t countOffset = byteIndex;
    int32_t m = GetNextInt("region count");
    if (m <= 0)
        return;
    // With 100 bytes left, 2 regions pass (80 bytes) and 3 are refused (120). Passing does not
    // promise that the records fit, since points and triangles make them longer; the later reads
    // check again.
    RequireRoom(m, MinRegionRecordSize, 0, "region count", countOffset);
    levelFileData.regions.reserve(static_cast<size_t>(m));
    for (int32_t i = 0; i < m; ++i) {
        if (Stopping())
            return;
        levelFileData.regions.push_back(ParseRegion(i, levelFileData.colors.size()));
    }
    currentRegion = -1;
}

Region LevelFileParser::ParseRegion(int32_t id, size_t paletteSize) {
    currentRegion = id;
    Region region;
    region.id = id;
    size_t colorOffset = byteIndex;
    region.colorIndex = GetNextInt("colour index");
    // The sign is tested first because a negative index is accepted and kept; cast to size_t, -1
    // would be huge and would be refused. With a palette of 5 colours, 0 to 4 pass.
    if (region.colorIndex >= 0 && static_cast<size_t>(region.colorIndex) >= paletteSize)
        Fail(Format("Colour index {0} at byte {1} is outside the palette of {2} colours.", region.colorIndex,
                    colorOffset, paletteSize));
    int32_t x = GetNextInt("bounds x");
    int32_t y = GetNextInt("bounds y");
    int32_t width = GetNextInt("bounds width");
    int32_t height = GetNextInt("bounds height");
    // x + width - 1 in wrapping arithmetic: file values are outside input and may be extreme.
    auto lastOf = [](int32_t start, int32_t size) {
        // The last coordinate is inclusive: start 10 and size 5 give 14, and size 0 gives 9, one
        // before the start. The sum is unsigned because signed overflow is undefined behaviour.
        return static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(size) - 1u);
    };
    region.bounds = RegionBounds(x, y, lastOf(x, width), lastOf(y, height));
    region.numberX = GetNextInt("number x");
    region.numberY = GetNextInt("number y");
    region.numberSize = GetNextInt("number size");
    // Points have to be read before triangles, both to follow the file and because the triangle
    // entries are checked against region.points.
    ParseRegionPoints(region);
    ParseRegionTriangles(region);
    return region;
}

void LevelFileParser::ParseRegionPoints(Region& region) {
    size_t countOffset = byteIndex;
    int32_t p = GetNextInt("point count");
    if (p <= 0)
        return;
    // The triangle count follows the points.
    RequireRoom(p, 8, 4, "point count", countOffset);
    const uint8_t* from = bytes.data() + byteIndex;
    region.points.assign(LittleEndianIterator<Vec2>(from), LittleEndianIterator<Vec2>(from + size_t(p) * 8));
    // The iterators read the bytes without GetNextInt, so the position is moved here; 3 points
    // move it by 24.
    byteIndex += size_t(p) * 8;
}

void LevelFileParser::ParseRegionTriangles(Region& region) {
    size_t countOffset = byteIndex;
    int32_t t = GetNextInt("triangle entry count");
    if (t <= 0)
        return;
    RequireRoom(t, 4, 0, "triangle entry count", countOffset);
    const size_t start = byteIndex;
    const uint8_t* from = bytes.data() + byteIndex;
    region.triangles.assign(LittleEndianIterator<int32_t>(from),
                            LittleEndianIterator<int32_t>(from + size_t(t) * 4));
    byteIndex += size_t(t) * 4;
    // Compared as unsigned, a negative entry is as far out as one past the points. The maximum is
    // taken without an early exit so the loop vectorises; the offender is looked up only on failure.
    const uint32_t pointCount = static_cast<uint32_t>(region.points.size());
    // Starting at 0 also covers a region without points: pointCount is 0, nothing is below it, and
    // the first entry is refused. An entry of -1 counts as 4294967295.
    uint32_t largest = 0;
    for (int32_t e : region.triangles)
        largest = std::max(largest, static_cast<uint32_t>(e));
    if (largest < pointCount)
        return;
    for (size_t k = 0; k < region.triangles.size(); ++k) {
        if (static_cast<uint32_t>(region.triangles[k]) >= pointCount) {
            // Moves the position back from the end of the list to the offending entry, so that
            // ByteIndex agrees with the message; entry 2 lies 8 bytes after start.
            byteIndex = start + 4 * k;
            Fail(Format("Triangle entry {0} at byte {1} is {2}, outside the region's {3} points.", k,
                        byteIndex, region.triangles[k], pointCount));
        }
    }
}

// On failure byteIndex stays at the field that could not be read. The first comparison keeps the
// unsigned subtraction after it from wrapping.
int32_t LevelFileParser::GetNextInt(const char* what) {
    if (byteIndex > bytes.size() || bytes.size() - byteIndex < 4)
        Fail(Format("Unexpected end of file reading the {0} at byte {1}: the file has {2} bytes.", what,
                    byteIndex, bytes.size()));
    int32_t value = static_cast<int32_t>(LoadLittleEndian32(bytes.data() + byteIndex));
    byteIndex += 4;
    return value;
}

float LevelFileParser::GetNextFloat(const char* what) {
    return std::bit_cast<float>(static_cast<uint32_t>(GetNextInt(what)));
}

// count must not be negative, as it is converted to unsigned; callers deal with negative counts
// first. The product is taken in 64 bits, where an int32 count times these small entry sizes
// cannot overflow. A palette of 2 colours needs 2 * 12 + 4 = 28 bytes.
void LevelFileParser::RequireRoom(int64_t count, size_t entrySize, size_t trailing, const char* what,
                                  size_t countOffset) {
    const uint64_t remaining = bytes.size() - byteIndex;
    const uint64_t needed = static_cast<uint64_t>(count) * entrySize + trailing;
    if (needed > remaining)
        Fail(Format("The {0} {1} at byte {2} needs {3} more bytes but only {4} remain.", what, count,
                    countOffset, needed, remaining));
}

void LevelFileParser::Fail(const std::string& message) const {
    if (currentRegion >= 0)
        throw FormatError(Format("Region {0}: {1}", currentRegion, message));
    throw FormatError(message);
}

} // namespace Cobaltine::Tintwork
