/*
 * Feeds hand-built byte arrays to the level file parser and checks the level, error text or
 * partial result that comes back. Small helpers put the files together from 32-bit integers, so
 * the byte positions in the expected messages can be worked out by adding up fields. The tests
 * cover good files, cut files, impossible counts, bad indices and requests to stop midway, and the
 * writer is checked by parsing what it writes. Changing the order or size of a field shifts nearly
 * all the positions expected here.
 */
#include "LevelTestSupport.h"

#include "levels/LevelFileParser.h"
#include "levels/LevelFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;
using LevelTest::PutInt;
using LevelTest::WorkedExample;

namespace {

// Each value takes four bytes, so the number of values times four is the position of whatever is
// appended next.
std::vector<uint8_t> Ints(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> out;
    for (int32_t v : values)
        PutInt(out, v);
    return out;
}

// The two vectors must be different objects, since growing one while inserting from itself would
// invalidate the range being read.
void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// A region record with the given colour and point/triangle lists.
std::vector<uint8_t> RegionRecord(int32_t colorIndex, int32_t points, std::vector<int32_t> triangles) {
    // The fields are colour index, x, y, width, height, number x, number y, number size and point
    // count: 36 bytes. Then come 8 bytes per point, 4 for the triangle entry count and 4 per
    // entry. With 3 points and 3 entries a record takes 36 + 24 + 4 + 12 = 76 bytes, which the
    // positions expected further down rely on.
    std::vector<uint8_t> out = Ints({colorIndex, 0, 0, 4, 4, 1, 1, 2, points});
    for (int32_t p = 0; p < points; ++p)
        Append(out, Ints({0, 0}));
    PutInt(out, int32_t(triangles.size()));
    for (int32_t t : triangles)
        PutInt(out, t);
    return out;
}

} // namespace

TEST(LevelFileParser, WorkedExampleParsesAsDocumented) {
    std::vector<uint8_t> bytes = WorkedExample();
    // The header, one colour and the region count take 8 + 4 + 12 + 4 = 28 bytes. The region adds
    // 36 for its fields, 32 for four points, 4 for the entry count and 24 for six entries, which
    // gives 124.
    ASSERT_EQ(bytes.size(), 124u);
    LevelFileParseResult result = LevelFileParser::Parse(bytes);
    ASSERT_TRUE(result.Ok()) << result.error;
    const LevelFileData& d = *result.data;
    EXPECT_EQ(d.imageWidth, 2);
    EXPECT_EQ(d.imageHeight, 2);
    EXPECT_EQ(d.colors, (std::vector<RgbaColor>{{1, 0, 0, 1}}));
    ASSERT_EQ(d.regions.size(), 1u);
    const Region& r = d.regions[0];
    EXPECT_EQ(r.id, 0);
    EXPECT_EQ(r.colorIndex, 0);
    // The file stores a width and height of 2, while the bounds keep the last pixel inclusively: 0
    // + 2 - 1 = 1.
    EXPECT_EQ(r.bounds, RegionBounds(0, 0, 1, 1));
    EXPECT_EQ(r.bounds.Width(), 2);
    EXPECT_EQ(r.bounds.Height(), 2);
    EXPECT_EQ(r.numberX, 1);
    EXPECT_EQ(r.numberY, 1);
    EXPECT_EQ(r.numberSize, 1);
    EXPECT_EQ(r.points, (std::vector<Vec2>{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
    EXPECT_EQ(r.triangles, (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
}

TEST(LevelFileParser, WriterGivesBackTheWorkedExampleBytes) {
    std::vector<uint8_t> bytes = WorkedExample();
    auto result = LevelFileParser::Parse(bytes);
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(LevelFileWriter::Write(*result.data), bytes);
}

TEST(LevelFileParser, EveryTruncationOfTheWorkedExampleFails) {
    std::vector<uint8_t> bytes = WorkedExample();
    for (size_t n = 0; n < bytes.size(); ++n) {
        // Each prefix from 0 to 123 bytes has to be refused with a message and without data, so a
        // cut file can't pass for a smaller level.
        auto result = LevelFileParser::Parse(std::span(bytes.data(), n));
        EXPECT_FALSE(result.data) << n;
        EXPECT_FALSE(result.error.empty()) << n;
    }
    // The entry count at byte 96 ends at byte 100, and 123 - 100 leaves 23 bytes for entries that
    // need 6 x 4 = 24.
    auto cut = LevelFileParser::Parse(std::span(bytes.data(), 123));
    EXPECT_EQ(cut.error,
              "Region 0: The triangle entry count 6 at byte 96 needs 24 more bytes but only 23 remain.");
}

TEST(LevelFileParser, ExtraBytesAfterTheLastRegionAreIgnored) {
    std::vector<uint8_t> bytes = WorkedExample();
    // The 13 extra bytes are not a multiple of four, so the tail need not even hold whole
    // integers.
    Append(bytes, Ints({7, 7, 7}));
    bytes.push_back(1);
    auto result = LevelFileParser::Parse(bytes);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(*result.data, *LevelFileParser::Parse(WorkedExample()).data);
}

TEST(LevelFileParser, CountsThatGiveEmptyListsOrFail) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool ok;
        size_t colors;
        size_t regions;
        std::string error;
    } cases[] = {
        {"no regions", Ints({3, 3, 0, 0}), true, 0, 0, ""},
        {"negative region count", Ints({3, 3, 1, 9, 9, 9, -5}), true, 1, 0, ""},
        {"negative palette count", Ints({3, 3, -1, 0}), false, 0, 0,
         "Palette count -1 at byte 8 is negative."},
        {"empty palette goes on with regions",
         [] {
             // The colour index has to be negative here, because with an empty palette an index of
             // 0 would already be out of range.
             auto b = Ints({3, 3, 0, 1});
             Append(b, RegionRecord(-1, 0, {}));
             return b;
         }(),
         true, 0, 1, ""},
        {"negative point and triangle counts",
         [] {
             auto b = Ints({3, 3, 0, 1});
             // The last two values are the counts, -4 points and -2 triangle entries. Both read as
             // empty lists, as does a negative region count; only a negative palette count is an
             // error.
             Append(b, Ints({-1, 0, 0, 1, 1, 0, 0, 1, -4, -2}));
             return b;
         }(),
         true, 0, 1, ""},
        {"header only", Ints({3, 3}), false, 0, 0,
         "Unexpected end of file reading the palette count at byte 8: the file has 8 bytes."},
    };
    for (const Case& c : cases) {
        auto result = LevelFileParser::Parse(c.bytes);
        EXPECT_EQ(result.Ok(), c.ok) << c.name << ": " << result.error;
        EXPECT_EQ(result.error, c.error) << c.name;
        if (c.ok) {
            EXPECT_EQ(result.data->colors.size(), c.colors) << c.name;
            EXPECT_EQ(result.data->regions.size(), c.regions) << c.name;
        }
    }
}

TEST(LevelFileParser, HugeCountsInAFewBytesFailAtTheCount) {
    // The parser compares a count with the bytes left before reading any items. A colour needs 12
    // bytes, a region at least 40, a point 8 and a triangle entry 4. The 4 added for the palette
    // and the points is the count that must follow them. The products exceed 32 bits, for example
    // 2000000000 x 12 = 24000000000, so they need 64-bit arithmetic.
    const int32_t huge = 2000000000;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string error;
    } cases[] = {
        {"palette", Ints({2, 2, huge, 1, 2, 3}),
         "The palette count 2000000000 at byte 8 needs 24000000004 more bytes but only 12 remain."},
        {"regions", Ints({2, 2, 0, huge, 0, 0}),
         "The region count 2000000000 at byte 12 needs 80000000000 more bytes but only 8 remain."},
        {"points", Ints({2, 2, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, huge, 0, 0}),
         "Region 0: The point count 2000000000 at byte 60 needs 16000000004 more bytes but only 8 remain."},
        {"triangles", Ints({2, 2, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 0, huge, 0}),
         "Region 0: The triangle entry count 2000000000 at byte 64 needs 8000000000 more bytes but only 4 "
         "remain."},
    };
    for (const Case& c : cases) {
        LevelFileParser parser(c.bytes);
        // The member function throws the format error, while the static Parse turns it into a
        // message in the result.
        EXPECT_THROW(parser.ParseLevelFile(), LevelFileParser::FormatError) << c.name;
        EXPECT_EQ(LevelFileParser::Parse(c.bytes).error, c.error) << c.name;
    }
}

TEST(LevelFileParser, RefusesIndicesThatLaterStagesWouldReadOutOfBounds) {
    struct Case {
        const char* name;
        int32_t colorIndex;
        std::vector<int32_t> triangles;
        std::string error;
    } cases[] = {
        {"colour equal to palette size",
         2,
         {0, 1, 2},
         "Region 1: Colour index 2 at byte 116 is outside the palette of 2 colours."},
        {"triangle entry equal to point count",
         1,
         {0, 1, 3},
         "Region 1: Triangle entry 2 at byte 188 is 3, outside the region's 3 points."},
        {"negative triangle entry",
         0,
         {-1, 1, 2},
         "Region 1: Triangle entry 0 at byte 180 is -1, outside the region's 3 points."},
    };
    for (const Case& c : cases) {
        // These 40 bytes and the 76 of region 0 put region 1 at byte 116, where its colour index
        // is. Its points start at 152, its entry count is at 176 and its entries are at 180, 184
        // and 188.
        auto bytes = Ints({5, 5, 2, 1, 2, 3, 4, 5, 6, 2});
        Append(bytes, RegionRecord(0, 3, {0, 1, 2}));
        Append(bytes, RegionRecord(c.colorIndex, 3, c.triangles));
        auto result = LevelFileParser::Parse(bytes);
        EXPECT_FALSE(result.data) << c.name;
        EXPECT_EQ(result.error, c.error) << c.name;
    }
    // Negative colour indices mark uncoloured regions and stay allowed; so do odd triangle counts.
    auto bytes = Ints({5, 5, 1, 1, 2, 3, 1});
    // Four entries make one triangle and a leftover, which the parser keeps as it is; the level
    // checks are what report such a count.
    Append(bytes, RegionRecord(-7, 3, {0, 1, 2, 2}));
    auto result = LevelFileParser::Parse(bytes);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.data->regions[0].colorIndex, -7);
    EXPECT_EQ(result.data->regions[0].triangles.size(), 4u);
}

TEST(LevelFileParser, ValuesItDoesNotJudgeAreKept) {
    // Channels beyond 255, a zero-sized picture and a 1 x 1 box.
    auto bytes = Ints({0, -3, 1, 510, -255, 0, 1});
    Append(bytes, Ints({0, 4, 6, 1, 1, 4, 6, 1, 0, 0}));
    auto result = LevelFileParser::Parse(bytes);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.data->imageWidth, 0);
    EXPECT_EQ(result.data->imageHeight, -3);
    // Channels are divided by 255 without clamping: 510 gives 2 and -255 gives -1.
    EXPECT_EQ(result.data->colors[0], RgbaColor(2, -1, 0, 1));
    const RegionBounds& b = result.data->regions[0].bounds;
    EXPECT_EQ(b.minX, 4);
    EXPECT_EQ(b.maxX, 4);
    EXPECT_EQ(b.minY, 6);
    EXPECT_EQ(b.maxY, 6);
}

TEST(LevelFileParser, StopRequestDuringARegionEndsParsingBeforeTheNextRegion) {
    auto bytes = Ints({5, 5, 1, 1, 2, 3, 3});
    for (int i = 0; i < 3; ++i)
        Append(bytes, RegionRecord(0, 3, {0, 1, 2}));
    // The request arrives while region 0 is being read: the first check that sees the read
    // position past region 0's start reports it.
    const size_t region0 = 28;
    LevelFileParser* self = nullptr;
    // The callback reads the parser through self, which is still null while the parser is being
    // built. It must be set before parsing starts, because the first check dereferences it.
    LevelFileParser parser(bytes, [&] { return self->ByteIndex() > region0; });
    self = &parser;
    auto data = parser.ParseLevelFile();
    EXPECT_TRUE(parser.GaveUp());
    // Before region 0 the position is 28, which is not past 28, so reading goes on. The next check
    // comes at 28 + 76 = 104 and stops, with region 0 read in full.
    ASSERT_EQ(data->regions.size(), 1u);
    EXPECT_EQ(data->regions[0].triangles, (std::vector<int32_t>{0, 1, 2}));
}

TEST(LevelFileParser, StopChecksHappenAtTheDocumentedPoints) {
    // Two colours, two regions: after header, before each colour, after palette, before each region.
    auto bytes = Ints({5, 5, 2, 1, 2, 3, 4, 5, 6, 2});
    Append(bytes, RegionRecord(0, 3, {0, 1, 2}));
    Append(bytes, RegionRecord(1, 3, {0, 1, 2}));
    std::vector<size_t> positions;
    LevelFileParser* self = nullptr;
    LevelFileParser parser(bytes, [&] {
        positions.push_back(self->ByteIndex());
        return false;
    });
    self = &parser;
    ASSERT_TRUE(parser.ParseLevelFile());
    EXPECT_EQ(positions, (std::vector<size_t>{8, 12, 24, 36, 40, 40 + 76}));
    // Stopping at each of those checks in turn leaves what was read before it.
    for (size_t stopAt = 0; stopAt < positions.size(); ++stopAt) {
        size_t calls = 0;
        // The callback says yes on one call only. With stopAt at 2, that is the check at byte 24,
        // before the second colour, so one colour and no region are left.
        auto result = LevelFileParser::Parse(bytes, [&] { return calls++ == stopAt; });
        ASSERT_TRUE(result.data);
        EXPECT_TRUE(result.stopped);
        // A stop is not a failure: the data read so far is returned, the stopped flag is set and
        // the error stays empty.
        EXPECT_TRUE(result.error.empty());
        size_t colors[] = {0, 0, 1, 2, 2, 2};
        size_t regions[] = {0, 0, 0, 0, 0, 1};
        EXPECT_EQ(result.data->colors.size(), colors[stopAt]) << stopAt;
        EXPECT_EQ(result.data->regions.size(), regions[stopAt]) << stopAt;
    }
}

TEST(LevelFileParser, WriterRoundTripsArbitraryContent) {
    LevelFileData data;
    data.imageWidth = 640;
    data.imageHeight = 480;
    for (int k = 0; k < 7; ++k)
        data.colors.push_back(RgbaColor::FromBytes(k * 40, 255 - k * 30, k * 3));
    for (int i = 0; i < 5; ++i) {
        Region r;
        // A record has no field for the id, so the parser numbers regions by position. Any other
        // id here would not survive the round trip.
        r.id = i;
        // This gives -1, 0, 1, -1, 0, so uncoloured regions are written and read back as well.
        r.colorIndex = i % 3 - 1;
        r.bounds = RegionBounds(i * 10, i * 7, i * 10 + 9 + i, i * 7 + 3);
        r.numberX = i * 10 + 4;
        r.numberY = i * 7 + 1;
        r.numberSize = 3 + i;
        for (int p = 0; p < 4 + i; ++p)
            r.points.emplace_back(p * 0.5f, p * 1.25f);
        // A fan around point 0: 4 + i points give 2 + i triangles, and the largest index is 3 + i,
        // inside the range the parser accepts.
        for (int p = 1; p + 1 < 4 + i; ++p)
            r.triangles.insert(r.triangles.end(), {0, p, p + 1});
        data.regions.push_back(r);
    }
    // The written bytes are a temporary that is gone after this statement, so the result has to
    // own everything compared below.
    auto result = LevelFileParser::Parse(LevelFileWriter::Write(data));
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(*result.data, data);
}
