// The level's colour counts answer what a walk over every region answers, after every way the
// progress changes: taps, sweeps, a hint's region, colouring everything, a restart, a save file read
// (with ids that repeat or name no region), a record assigned from another, a new level file.
#include "LevelTestSupport.h"

#include "levels/LevelData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

namespace {

// What the queries answered before the counts: walks over every region.
bool WalkComplete(const LevelFileData& file, const InsertionOrderedSet<int32_t>& set, int colour) {
    // A colour without regions finds nothing missing and so counts as complete, as colour 4 does
    // in the palette below.
    for (const Region& r : file.regions)
        if (r.colorIndex == colour && !set.Contains(r.id))
            return false;
    return true;
}
bool WalkAll(const LevelFileData& file, const InsertionOrderedSet<int32_t>& set) {
    // Regions with a negative colour are passed over, so a level is complete without them.
    for (const Region& r : file.regions)
        if (r.colorIndex >= 0 && !set.Contains(r.id))
            return false;
    return true;
}
size_t WalkColoured(const LevelFileData& file, const InsertionOrderedSet<int32_t>& set, int colour) {
    size_t n = 0;
    // The sum goes over regions, not over the set, so ids that name no region add nothing. The
    // test for a negative index makes colour -1 answer 0 instead of counting the uncoloured
    // regions.
    for (const Region& r : file.regions)
        n += r.colorIndex >= 0 && r.colorIndex == colour && set.Contains(r.id);
    return n;
}
size_t WalkRegions(const LevelFileData& file, int colour) {
    size_t n = 0;
    for (const Region& r : file.regions)
        n += r.colorIndex >= 0 && r.colorIndex == colour;
    return n;
}

// Colours of the regions, by position: -1 is a region that is never coloured. Palette of five, so
// colour 4 has no region.
const std::vector<int32_t> Colours = {0, 1, 2, 0, 1, -1, 2, 0, 0, 1, -1, 3};

// Without idsArePositions the ids run backwards: of twelve regions, the one at position 0 gets id
// 11 and the last gets id 0.
std::unique_ptr<LevelFileData> File(const std::vector<int32_t>& colours, bool idsArePositions = true) {
    auto file = std::make_unique<LevelFileData>();
    file->colors.resize(5);
    for (size_t i = 0; i < colours.size(); ++i) {
        Region r;
        r.id = idsArePositions ? int32_t(i) : int32_t(colours.size() - 1 - i);
        r.colorIndex = colours[i];
        // Sizes cycle through 10, 11, 12 and 13, so neighbouring regions differ.
        r.numberSize = int32_t(10 + i % 4);
        file->regions.push_back(std::move(r));
    }
    return file;
}

// Builds a level from a descriptor on disk and then hands it regions made in memory, so no level
// file is needed. The resources are declared before the level and therefore outlive it.
struct CountsFixture : ::testing::Test {
    LevelTest::TempResources resources;
    std::unique_ptr<LevelData> level;
    void SetUp() override {
        resources.Write("levels/lvl", "lvl\nlevels/lvl_file");
        level = std::make_unique<LevelData>("levels/lvl");
        level->SetLevelFileData(File(Colours));
    }
    // This is the level's own set, not a copy: tests change it directly, and the level's next
    // answer must take that into account without being told.
    InsertionOrderedSet<int32_t>& Coloured() { return level->LevelSaveData()->coloredRegions; }
    // Every query against its walk.
    void ExpectAsTheWalk(const std::string& what) {
        const LevelFileData& file = *level->LevelFileData();
        const auto& set = Coloured();
        // The range goes past the palette of 0 to 4 on both sides, so colours that do not exist
        // are asked for too.
        for (int c = -1; c <= 6; ++c) {
            // IsColorComplete is asked only for colours from 0 up to the number of regions; -1 is
            // left out, while the two counts below must answer it with 0.
            if (c >= 0 && size_t(c) < file.regions.size()) {
                EXPECT_EQ(level->IsColorComplete(c), WalkComplete(file, set, c)) << what << ", colour " << c;
            }
            EXPECT_EQ(level->ColoredRegionCount(c), WalkColoured(file, set, c)) << what << ", colour " << c;
            EXPECT_EQ(level->RegionCount(c), WalkRegions(file, c)) << what << ", colour " << c;
        }
        EXPECT_EQ(level->AllRegionsColored(), WalkAll(file, set)) << what;
    }
};

} // namespace

TEST_F(CountsFixture, EveryWayTheProgressChangesAnswersAsTheWalk) {
    // The steps capture this record by reference, so it is declared before them. It holds the one
    // region of colour 3 and one of the two of colour 2; the tap on 6 after the assignment
    // completes colour 2.
    LevelSaveData other;
    other.coloredRegions.Add(11);
    other.coloredRegions.Add(2);
    // The steps build on each other: each starts from the progress the one before left, so their
    // order matters.
    const struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"nothing coloured", [] {}},
        {"a tap", [&] { Coloured().Add(3); }},
        {"the same region again", [&] { Coloured().Add(3); }},
        {"a region without a colour", [&] { Coloured().Add(5); }},
        {"ids of no region",
         [&] {
             // One id below the range, one just past the last region, 11, and one far beyond it.
             Coloured().Add(-7);
             Coloured().Add(12);
             Coloured().Add(1 << 21);
         }},
        {"a sweep over a row",
         [&] {
             for (int id : {0, 1, 2, 4})
                 Coloured().Add(id);
         }},
        {"the hint's region", [&] { Coloured().Add(level->GetSmallestUncoloredRegion(0)); }},
        {"the last region of colour 0", [&] { Coloured().Add(8); }},
        {"every region",
         [&] {
             for (int id = 0; id < int(Colours.size()); ++id)
                 Coloured().Add(id);
         }},
        {"a restart", [&] { Coloured().Clear(); }},
        {"a tap after the restart", [&] { Coloured().Add(11); }},
        {"a save file with repeated ids and ids of no region",
         [&] {
             // A failed ASSERT leaves only this lambda, and the loop goes on to compare the
             // counts. Id 4 stands twice but may count once; 99 and -1 name no region.
             ASSERT_TRUE(level->LevelSaveData()->FromJson(
                 nlohmann::ordered_json::parse(R"({"colored_regions":"4;4;99;-1;7;0;9"})")));
         }},
        {"a damaged save file, which changes nothing",
         [&] {
             // The first id is readable and the second is not, and the call as a whole must report
             // failure.
             EXPECT_FALSE(level->LevelSaveData()->FromJson(
                 nlohmann::ordered_json::parse(R"({"colored_regions":"1;x"})")));
         }},
        {"a tap after the save file", [&] { Coloured().Add(1); }},
        {"the record assigned from another", [&] { *level->LevelSaveData() = other; }},
        {"a tap after the assignment", [&] { Coloured().Add(6); }},
        {"a save file holding every region",
         [&] {
             ASSERT_TRUE(level->LevelSaveData()->FromJson(
                 nlohmann::ordered_json::parse(R"({"colored_regions":"11;10;9;8;7;6;5;4;3;2;1;0"})")));
         }},
    };
    for (const Step& step : steps) {
        // The queries run after every single change, so counts kept from the previous step are put
        // to the test, not just a first count at the end.
        step.change();
        ExpectAsTheWalk(step.what);
    }
    EXPECT_TRUE(level->AllRegionsColored());
}

TEST_F(CountsFixture, ANewLevelFileIsCountedAfresh) {
    // 0, 3, 7 and 8 are all the regions of colour 0; 1 is one of the three of colour 1.
    for (int id : {0, 1, 3, 7, 8})
        Coloured().Add(id);
    ExpectAsTheWalk("before");
    EXPECT_TRUE(level->IsColorComplete(0));
    // The same record over other regions: colour 0 is no longer complete, colour 3 now is.
    level->SetLevelFileData(File({3, 0, 0, 3, 1, 1, 0, 2, 3}));
    ExpectAsTheWalk("another file");
    EXPECT_FALSE(level->IsColorComplete(0));
    // In the new file colour 3 is at 0, 3 and 8, all in the record. Colour 0 is at 1, 2 and 6, of
    // which only 1 is, so the two taps below complete it.
    EXPECT_EQ(level->ColoredRegionCount(3), 3u);
    Coloured().Add(2);
    Coloured().Add(6);
    ExpectAsTheWalk("taps on the other file");
    EXPECT_TRUE(level->IsColorComplete(0));
}

TEST_F(CountsFixture, RegionsWhoseIdsAreNotTheirPositionsAreWalked) {
    // Built by hand (the parser never makes such regions): the counts cannot serve, the walk does.
    level->SetLevelFileData(File(Colours, false));
    // Ids 4 and 11 belong to positions 7 and 0, both colour 0, which gives two coloured regions.
    // Taken as positions, the same ids would name colours 1 and 3. The repeated 11 and the unknown
    // 40 must add nothing.
    for (int id : {0, 4, 11, 11, 40})
        Coloured().Add(id);
    ExpectAsTheWalk("ids reversed");
    Coloured().Clear();
    ExpectAsTheWalk("ids reversed, restarted");
}
