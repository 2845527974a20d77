/*
 * Follows a level from its two-line descriptor to its saved progress. The level reads the
 * descriptor when first asked, uses the id in it to fetch a save record, and compares the ids
 * coloured in that record with the regions of its file data to answer what is complete and which
 * region to hint at. The tests replace the outside parts with temporary resources, a recording
 * provider, captured log lines and file data set directly. The save record's JSON form is tested
 * on its own, as the rules for damaged input matter there.
 */
#include "LevelTestSupport.h"

#include "common/Log.h"
#include "levels/CategoryData.h"
#include "levels/LevelData.h"
#include "levels/LevelSaveDataProvider.h"

#include <gtest/gtest.h>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

namespace {

// Only the fields that the completion and hint queries depend on are set; the rest keep their
// defaults.
Region MakeRegion(int32_t id, int32_t colorIndex, int32_t numberSize) {
    Region r;
    r.id = id;
    r.colorIndex = colorIndex;
    r.numberSize = numberSize;
    return r;
}

// A level whose descriptor reads "lvl" and whose file holds regions with the given (colour, size).
struct ModelFixture : ::testing::Test {
    // Declared before the level, so it is destroyed after it and the descriptor stays available
    // for as long as the level exists.
    LevelTest::TempResources resources;
    std::unique_ptr<LevelData> level;

    // Builds a new level and hands it file data directly, so no level file is read. Region ids are
    // the positions in the given list, and the tests use those positions to colour regions and to
    // check hints.
    void Make(const std::vector<std::pair<int32_t, int32_t>>& regions, int paletteSize = 2) {
        resources.Write("levels/lvl", "lvl\nlevels/lvl_file");
        level = std::make_unique<LevelData>("levels/lvl");
        auto data = std::make_unique<LevelFileData>();
        data->colors.resize(paletteSize);
        for (size_t i = 0; i < regions.size(); ++i)
            data->regions.push_back(MakeRegion(int32_t(i), regions[i].first, regions[i].second));
        level->SetLevelFileData(std::move(data));
    }
    // Writes straight into the save record. This works because the level keeps handing out the
    // same record, which its own queries also read.
    void Color(int32_t id) { level->LevelSaveData()->coloredRegions.Add(id); }
};

// Notes each id it is asked for and always returns the same record, so a test can tell both how
// often the level asked and whether it kept the answer.
struct RecordingProvider : LevelSaveDataProvider {
    std::vector<std::string> asked;
    std::shared_ptr<LevelSaveData> record = std::make_shared<LevelSaveData>();
    std::shared_ptr<LevelSaveData> GetLevelSaveData(const std::string& levelId) override {
        asked.push_back(levelId);
        return record;
    }
};

} // namespace

TEST(RegionBounds, ConstructorTakesMinXMinYMaxXMaxY) {
    RegionBounds b(2, 3, 10, 7);
    EXPECT_EQ(b.minX, 2);
    EXPECT_EQ(b.minY, 3);
    EXPECT_EQ(b.maxX, 10);
    EXPECT_EQ(b.maxY, 7);
    EXPECT_EQ(b.Width(), 9);
    EXPECT_EQ(b.Height(), 5);
}

TEST(RegionBounds, WidthWrapsInsteadOfOverflowing) {
    // x = INT32_MAX with a stored width of 2 gives maxX = INT32_MIN; Width must give 2 back.
    RegionBounds b(2147483647, 0, -2147483647 - 1, 0);
    // The lower bound plus 2 - 1 passes INT32_MAX and wraps to INT32_MIN. The width has to be
    // worked out with the same wrapping, as signed overflow is undefined in C++.
    EXPECT_EQ(b.Width(), 2);
}

TEST(LevelDescriptor, TwoLinesGiveIdAndResourcesPathWithoutError) {
    LevelTest::TempResources resources;
    resources.Write("levels/a", "level_a\nlevels/a_file");
    LogCapture cap;
    LevelData level("levels/a");
    // Building the level reads nothing. The call to Id() below triggers the read, and this flag
    // tells whether the descriptor has been read, not the picture's file.
    EXPECT_FALSE(level.LevelFileParsed());
    EXPECT_EQ(level.Id(), "level_a");
    EXPECT_TRUE(level.LevelFileParsed());
    EXPECT_EQ(level.ResourcesPath(), "levels/a_file");
    EXPECT_TRUE(level.HasResourcesPath());
    EXPECT_EQ(cap.Count(LogLevel::Error), 0u);
}

TEST(LevelDescriptor, PieceCountOtherThanTwoLogsTheResourceName) {
    struct Case {
        std::string text;
        std::string id;
        std::string path;
        bool hasPath;
        bool logsError;
    } cases[] = {
        {"a\nb\n", "a", "b", true, true},        // trailing line feed: three pieces, first two used
        {"a\r\nb\r", "a\r", "b\r", true, false}, // two pieces; carriage returns stay in them
        {"only", "only", "", false, true},       // no second line: the level cannot be loaded
        {"a\nb\nc", "a", "b", true, true},
    };
    // The text is split at line feeds only. "a\nb\n" gives "a", "b" and an empty third piece, so
    // it is reported but still usable, while "only" gives one piece and no path.
    for (const Case& c : cases) {
        LevelTest::TempResources resources;
        resources.Write("levels/d", c.text);
        LogCapture cap;
        LevelData level("levels/d");
        EXPECT_EQ(level.Id(), c.id) << c.text;
        EXPECT_EQ(level.ResourcesPath(), c.path) << c.text;
        EXPECT_EQ(level.HasResourcesPath(), c.hasPath) << c.text;
        // The error names the descriptor and says what is wrong with it.
        const std::string wrong =
            "[LevelData] The level descriptor levels/d has " +
            std::to_string(c.logsError ? (c.hasPath ? 3 : 1) : 2) +
            " line(s); it needs two: the level id, then the resource path of the level file.";
        // A reported text has three pieces if it yields a path and one if it doesn't. For the
        // two-piece texts the message must be absent.
        EXPECT_EQ(cap.Contains(LogLevel::Error, wrong), c.logsError) << c.text;
    }
}

TEST(LevelDescriptor, IsReadOnlyOnce) {
    LevelTest::TempResources resources;
    resources.Write("levels/a", "first\npath");
    LevelData level("levels/a");
    EXPECT_EQ(level.Id(), "first");
    resources.Write("levels/a", "second\npath");
    // The new text is ignored, because the id and path are kept from the first read.
    EXPECT_EQ(level.Id(), "first");
}

TEST(LevelDescriptor, MissingResourceLeavesLevelUnloadable) {
    LevelTest::TempResources resources;
    LogCapture cap;
    LevelData level("levels/none");
    EXPECT_EQ(level.Id(), "");
    EXPECT_FALSE(level.HasResourcesPath());
    EXPECT_TRUE(
        cap.Contains(LogLevel::Error, "[LevelData] Level descriptor resource levels/none is missing."));
    // Both questions above need the descriptor, so a failed read must be remembered too, or the
    // error would appear twice.
    EXPECT_EQ(cap.Count(LogLevel::Error), 1u) << "said once, with what is wrong";
}

TEST(LevelSaveDataLookup, AsksTheProviderOnceAndKeepsTheRecord) {
    LevelTest::TempResources resources;
    resources.Write("levels/a", "level_a\npath");
    RecordingProvider provider;
    LevelSaveDataProvider::Set(&provider);
    LevelData level("levels/a");
    auto first = level.LevelSaveData();
    auto second = level.LevelSaveData();
    // The provider is registered globally but lives on this test's stack, so it is taken out
    // before it goes out of scope, or later tests would reach a dead object.
    LevelSaveDataProvider::Set(nullptr);
    EXPECT_EQ(first, provider.record);
    EXPECT_EQ(second, provider.record);
    // One entry for two lookups shows that the record is kept, and the provider is asked with the
    // id from the descriptor, not the descriptor's path.
    EXPECT_EQ(provider.asked, std::vector<std::string>{"level_a"});
}

TEST(LevelSaveDataLookup, WithoutProviderUsesAFreshRecord) {
    LevelTest::TempResources resources;
    resources.Write("levels/a", "level_a\npath");
    LevelData level("levels/a");
    auto record = level.LevelSaveData();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->coloredRegions.Empty());
    EXPECT_FALSE(record->isCompleted);
    EXPECT_FALSE(record->isUnlocked);
    // The fresh record has to be kept as well, or colouring done through one call would be lost on
    // the next.
    EXPECT_EQ(level.LevelSaveData(), record);
}

TEST_F(ModelFixture, QueriesWithoutLevelFileLogAndRefuse) {
    resources.Write("levels/lvl", "lvl\nx");
    LevelData bare("levels/lvl");
    LogCapture cap;
    // Without file data each query gives its cautious answer, not complete or no region, and logs
    // one error. The expected texts don't use the names of the methods called here, so they have
    // to be matched as they stand.
    EXPECT_FALSE(bare.IsColorComplete(0));
    EXPECT_FALSE(bare.AllRegionsColored());
    EXPECT_EQ(bare.GetSmallestUncoloredRegion(0), -1);
    EXPECT_EQ(cap.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "[LevelData] IsColorRegionComplete | LevelFileData has not been loaded.",
                  "[LevelData] AllRegionsColored | LevelFileData has not been loaded.",
                  "[LevelData] GetRandomUncoloredRegion | LevelFileData has not been loaded."}));
}

TEST_F(ModelFixture, EmptyRegionListIsAllColoredAndEveryColorOutOfBounds) {
    Make({});
    LogCapture cap;
    // With no regions there is nothing left to colour, so the picture counts as finished, while
    // even colour 0 is out of range because 0 is not below the size 0.
    EXPECT_TRUE(level->AllRegionsColored());
    EXPECT_FALSE(level->IsColorComplete(0));
    EXPECT_EQ(level->GetSmallestUncoloredRegion(0), -1);
    EXPECT_EQ(
        cap.Texts(LogLevel::Error),
        (std::vector<std::string>{
            "[LevelData] IsColorComplete | Given colorIndex (0) is out of bounds for the regions list of "
            "size 0.",
            "[LevelData] GetRandomUncoloredRegion | Given colorRegionIndex (0) is out of bounds for the "
            "colorRegions list of size 0."}));
}

TEST_F(ModelFixture, ColorIndexIsBoundedByRegionCountNotPaletteSize) {
    // Three regions, a palette of two: colour 2 is past the palette but below the region count.
    Make({{0, 5}, {1, 5}, {0, 5}}, 2);
    LogCapture cap;
    // No region has colour 2, so nothing is left to colour in it: it is complete, there is no
    // hint, and neither answer is an error.
    EXPECT_TRUE(level->IsColorComplete(2));
    EXPECT_EQ(level->GetSmallestUncoloredRegion(2), -1);
    EXPECT_EQ(cap.Count(LogLevel::Error), 0u);
    EXPECT_FALSE(level->IsColorComplete(3));
    EXPECT_EQ(level->GetSmallestUncoloredRegion(3), -1);
    EXPECT_FALSE(level->IsColorComplete(-1));
    // Colour 3 is refused by both queries and -1 by one of them, which makes three errors.
    EXPECT_EQ(cap.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(cap.Contains(LogLevel::Error,
                             "[LevelData] IsColorComplete | Given colorIndex (3) is out of bounds "
                             "for the regions list of size 3."));
}

TEST_F(ModelFixture, ColorCompletesWhenEveryRegionOfItIsColored) {
    Make({{0, 5}, {1, 5}, {0, 5}});
    EXPECT_FALSE(level->IsColorComplete(0));
    Color(0);
    // Regions 0 and 2 both have colour 0, so one of them is not enough.
    EXPECT_FALSE(level->IsColorComplete(0));
    Color(2);
    EXPECT_TRUE(level->IsColorComplete(0));
    EXPECT_FALSE(level->IsColorComplete(1));
}

TEST_F(ModelFixture, NegativeColorRegionsNeverBlockCompletion) {
    Make({{0, 5}, {-1, 5}, {1, 5}, {-3, 1}});
    Color(0);
    EXPECT_FALSE(level->AllRegionsColored());
    Color(2);
    // Regions 1 and 3 have negative colours and stay out of the count, so colouring 0 and 2
    // finishes the picture.
    EXPECT_TRUE(level->AllRegionsColored());
}

// A save may hold ids that name no colourable region: as many coloured ids as colourable regions
// is not yet a finished picture, and a new parse of the file is counted afresh.
TEST_F(ModelFixture, IdsOfNoColourableRegionNeverFinishThePicture) {
    Make({{0, 5}, {-1, 5}, {1, 5}});
    // Four ids are recorded but only 0 is a colourable region: 99 and -4 don't exist and region 1
    // has no colour. Comparing totals, 4 against 2, would wrongly call the picture finished.
    for (int32_t id : {0, 99, -4, 1})
        Color(id);
    EXPECT_FALSE(level->AllRegionsColored()) << "region 2 is still white";
    Color(2);
    EXPECT_TRUE(level->AllRegionsColored());

    auto bigger = std::make_shared<LevelFileData>(*level->LevelFileData());
    for (int32_t i = 3; i < 7; ++i)
        bigger->regions.push_back(MakeRegion(i, 0, 5));
    // The save record survives the new file data, so regions 0 and 2 stay coloured, but anything
    // the level worked out from the old region list must be dropped.
    level->SetLevelFileData(bigger);
    EXPECT_FALSE(level->AllRegionsColored()) << "four more regions to colour";
    for (int32_t id : {3, 4, 5})
        Color(id);
    // The record now holds 8 ids against 6 colourable regions, and region 6 is not among them.
    EXPECT_FALSE(level->AllRegionsColored()) << "more ids than colourable regions, and region 6 still white";
    Color(6);
    EXPECT_TRUE(level->AllRegionsColored());
}

TEST_F(ModelFixture, HintPicksSmallestNumberEarliestOnTies) {
    Make({{0, 9}, {1, 2}, {0, 4}, {0, 4}, {0, 2147483647}});
    // The uncoloured regions of colour 0 have sizes 9, 4, 4 and INT32_MAX. Regions 2 and 3 tie at
    // 4 and the earlier one wins; region 1 is smaller but has another colour.
    EXPECT_EQ(level->GetSmallestUncoloredRegion(0), 2);
    Color(2);
    EXPECT_EQ(level->GetSmallestUncoloredRegion(0), 3);
    Color(3);
    EXPECT_EQ(level->GetSmallestUncoloredRegion(0), 0);
    Color(0);
    // Only the region of size INT32_MAX is left: it is never picked.
    EXPECT_EQ(level->GetSmallestUncoloredRegion(0), -1);
}

TEST_F(ModelFixture, HintForFinishedColorAnswersMinusOneSilently) {
    Make({{0, 3}, {1, 2}, {0, 1}});
    Color(0);
    Color(2);
    // The capture starts after the colouring, so the count below covers only the two hint queries.
    // A finished colour is a normal answer and logs nothing at any level.
    LogCapture cap;
    EXPECT_EQ(level->GetSmallestUncoloredRegion(0), -1);
    EXPECT_EQ(level->GetSmallestUncoloredRegion(1), 1);
    EXPECT_EQ(cap.Lines().size(), 0u);
}

TEST(LevelSaveDataJson, ToJsonJoinsIdsInColoringOrder) {
    LevelSaveData record;
    record.coloredRegions.Add(4);
    record.coloredRegions.Add(1);
    record.coloredRegions.Add(9);
    record.coloredRegions.Add(1);
    record.isUnlocked = true;
    // The second 1 is dropped by the set and the rest keep the order in which they were added. The
    // unlocked flag is set above to show that it is not written.
    EXPECT_EQ(record.ToJson().dump(), R"({"colored_regions":"4;1;9","is_completed":false})");
    record.isCompleted = true;
    record.coloredRegions.Clear();
    EXPECT_EQ(record.ToJson().dump(), R"({"colored_regions":"","is_completed":true})");
}

TEST(LevelSaveDataJson, FromJsonReadsTheSavedForm) {
    LevelSaveData record;
    ASSERT_TRUE(
        record.FromJson(nlohmann::ordered_json::parse(R"({"colored_regions":"0;5;3","is_completed":true})")));
    EXPECT_EQ(record.coloredRegions.Values(), (std::vector<int32_t>{0, 5, 3}));
    EXPECT_TRUE(record.isCompleted);
    // Writing gives back the same text, so a load and save without changes leaves the order of the
    // ids alone.
    EXPECT_EQ(record.ToJson().dump(), R"({"colored_regions":"0;5;3","is_completed":true})");
}

TEST(LevelSaveDataJson, MissingMembersReadAsEmpty) {
    LevelSaveData record;
    ASSERT_TRUE(record.FromJson(nlohmann::ordered_json::parse("{}")));
    EXPECT_TRUE(record.coloredRegions.Empty());
    EXPECT_FALSE(record.isCompleted);
    // These are the smallest and largest int32 values, the ends of the range an id may have.
    ASSERT_TRUE(
        record.FromJson(nlohmann::ordered_json::parse(R"({"colored_regions":"-2147483648;2147483647"})")));
    EXPECT_EQ(record.coloredRegions.Values(), (std::vector<int32_t>{-2147483647 - 1, 2147483647}));
}

// The id list must be a string of whole int32 numbers with single semicolons between them: no
// empty piece, space, fraction or value above 2147483647. The flag must be a real boolean and the
// whole value an object.
TEST(LevelSaveDataJson, DamagedInputIsReportedAndChangesNothing) {
    const char* damaged[] = {
        R"({"colored_regions":"1;x;3"})",
        R"({"colored_regions":"1;;3"})",
        R"({"colored_regions":"1;"})",
        R"({"colored_regions":" 1"})",
        R"({"colored_regions":"2147483648"})",
        R"({"colored_regions":"1.5"})",
        R"({"colored_regions":5})",
        R"({"colored_regions":"1","is_completed":"true"})",
        R"([1,2])",
        R"("0;1")",
    };
    for (const char* text : damaged) {
        LevelSaveData record;
        // The id 7 must survive every refusal, so the input has to be checked in full before
        // anything is stored. In the case with a bad flag the id list itself is good, and it still
        // must not replace the 7.
        record.coloredRegions.Add(7);
        std::string why;
        EXPECT_FALSE(record.FromJson(nlohmann::ordered_json::parse(text), &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
        EXPECT_EQ(record.coloredRegions.Values(), std::vector<int32_t>{7}) << text;
    }
}

TEST(CategoryData, OwnsItsLevelsInDisplayOrder) {
    CategoryData category{"Animals", {}};
    // Levels are held by unique pointers, so the category is their only owner. No descriptor is
    // written for them, because the values checked below come from the constructor arguments or
    // their defaults.
    category.levels.push_back(std::make_unique<LevelData>("levels/cat", 5, true, 20));
    category.levels.push_back(std::make_unique<LevelData>("levels/dog"));
    ASSERT_EQ(category.levels.size(), 2u);
    EXPECT_EQ(category.levels[0]->LevelFile(), "levels/cat");
    EXPECT_EQ(category.levels[0]->CoinsToAward(), 5);
    EXPECT_TRUE(category.levels[0]->Locked());
    EXPECT_EQ(category.levels[0]->CoinsToUnlock(), 20);
    EXPECT_FALSE(category.levels[1]->Locked());
}
