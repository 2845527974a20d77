/*
 * Checks which taps colour a region, what completing a level awards and how the record of coloured
 * regions behaves. A test builds a small picture in memory, hands it to Play and then taps pixels.
 * Tap gives only accepted or refused, while TryColorRegion also reports completion and the two
 * awards through its last three arguments. The fixture's trace collects level events and currency
 * changes in the order they happen, so tests clear it before the part they want to compare.
 */
#include "GameFixture.h"
#include "levels/LevelFileParser.h"
#include "levels/RectRegion.h"

using namespace TestSupport;

namespace {

struct ColoringRulesTest : GameFixture {
    ColoringRulesTest() { Start(); }

    // Builds an 8 x 8 picture around the given region. The palette has two colours, so a region of
    // colour 0 or 1 is valid in it.
    std::unique_ptr<LevelFileData> OneRegion(Region region) {
        auto data = std::make_unique<LevelFileData>();
        data->imageWidth = data->imageHeight = 8;
        data->colors = {RgbaColor(1, 0, 0, 1), RgbaColor(0, 1, 0, 1)};
        data->regions.push_back(std::move(region));
        return data;
    }
};

// The 2 x 2 picture of the level file format's worked example: one red square of two triangles,
// written as its 31 little-endian 4-byte fields (2.0f is 0x40000000).
std::vector<uint8_t> SquareLevelFile() {
    const uint32_t two = 0x40000000u;
    const uint32_t fields[] = {2, 2, 1,   255, 0,   0,   1, 0,   0, 0, 2, 2, 1, 1, 1, 4,
                               0, 0, two, 0,   two, two, 0, two, 6, 0, 1, 2, 0, 2, 3};
    std::vector<uint8_t> bytes;
    // Shifting takes the low byte first whatever the host's byte order: 0x40000000 becomes 00 00
    // 00 40. The 31 fields give the 124 bytes the test below asserts.
    for (uint32_t f : fields)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(f >> (8 * i)));
    return bytes;
}

} // namespace

TEST_F(ColoringRulesTest, WorkedExamplePixelsAreInsideOnlyStrictlyWithinTheTriangle) {
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {{3, 3, true}, {4, 4, false}, {2, 3, false}, {6, 3, false}};
    for (const Case& c : cases) {
        Start(); // a fresh run per pixel: a coloured region cannot be coloured again
        Play("a", OneRegion(ExampleRegion()));
        EXPECT_EQ(Tap(c.x, c.y), c.inside) << "pixel (" << c.x << ", " << c.y << ")";
    }
}

// The square's corners are (0, 0), (2, 0), (2, 2) and (0, 2). Pixel (0, 0) is a corner, (1, 0) and
// (0, 1) lie on outer edges and (1, 1) on the diagonal the two triangles share, so a
// strictly-inside test refuses all four.
TEST_F(ColoringRulesTest, NoPixelOfTheSquareLevelIsInsideItsRegion) {
    const std::vector<uint8_t> bytes = SquareLevelFile();
    ASSERT_EQ(bytes.size(), 124u);
    LevelFileParseResult parsed = LevelFileParser::Parse(bytes);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    ASSERT_EQ(parsed.data->regions.at(0).bounds, RegionBounds(0, 0, 1, 1));
    // Play takes over the parsed data, so the bounds have to be checked before this move.
    LevelData& level = Play("a", std::move(parsed.data));
    // Only the first element names std::pair; the list's type is deduced from it and the others
    // convert to it.
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
        EXPECT_FALSE(Tap(x, y)) << "pixel (" << x << ", " << y << ")";
    EXPECT_TRUE(level.LevelSaveData()->coloredRegions.Empty());
    EXPECT_FALSE(game->IsLevelPlaying("a"));
}

TEST_F(ColoringRulesTest, FirstCompletionAwardsOnceAndAgainAfterDeletingGivesNothing) {
    LevelData& level = Play("a", OneRegion(ExampleRegion())); // coinsToAward 10, awardHints on
    bool completed = false, hint = false, coins = false;
    ASSERT_TRUE(game->TryColorRegion(3, 3, 0, completed, hint, coins));
    EXPECT_TRUE(completed);
    EXPECT_TRUE(hint);
    EXPECT_TRUE(coins);
    // Hints start at 3 and coins at 0 here. Both awards are notified before LevelCompleted, so a
    // listener to that event already sees the new amounts.
    EXPECT_EQ(trace, (std::vector<std::string>{"LevelPlayed:a", "hints=4", "coins=10", "LevelCompleted:a"}));
    EXPECT_TRUE(level.LevelSaveData()->isCompleted);
    EXPECT_TRUE(game->AwardedLevels().Contains("a"));

    trace.clear();
    game->DeleteLevelSaveData(level);
    EXPECT_EQ(trace, std::vector<std::string>{"LevelProgressDeleted:a"});
    EXPECT_FALSE(game->IsLevelPlaying("a"));
    EXPECT_TRUE(level.LevelSaveData()->coloredRegions.Empty());
    EXPECT_FALSE(level.LevelSaveData()->isCompleted);

    // The level is still active after the deletion, so it can be coloured again without another
    // Play. The list of awarded levels outlives the level's own record, which is why this second
    // completion sends its events but leaves coins at 10 and hints at 4.
    trace.clear();
    ASSERT_TRUE(game->TryColorRegion(3, 3, 0, completed, hint, coins));
    EXPECT_TRUE(completed);
    EXPECT_FALSE(hint);
    EXPECT_FALSE(coins);
    EXPECT_EQ(trace, (std::vector<std::string>{"LevelPlayed:a", "LevelCompleted:a"}));
    EXPECT_EQ(currencies->GetAmount("coins"), 10);
    EXPECT_EQ(currencies->GetAmount("hints"), 4);
}

TEST_F(ColoringRulesTest, RefusedTapsChangeNothing) {
    auto data = RowOfRegions(2);
    data->regions[1].colorIndex = 1;
    LevelData& level = Play("a", std::move(data));
    ASSERT_TRUE(Tap(3, 3)); // region 0
    trace.clear();
    // Starting from true shows that a refused call still writes false to all three results.
    bool completed = true, hint = true, coins = true;
    EXPECT_FALSE(game->TryColorRegion(13, 3, 0, completed, hint, coins)); // region 1 has colour 1
    EXPECT_FALSE(completed || hint || coins);
    EXPECT_FALSE(Tap(3, 3));  // already coloured
    EXPECT_FALSE(Tap(8, 3));  // between the regions
    EXPECT_FALSE(Tap(-1, 3)); // off the picture
    EXPECT_EQ(level.LevelSaveData()->coloredRegions.Values(), std::vector<int32_t>{0});
    EXPECT_TRUE(trace.empty());
}

// Both refusals are silent: no event is sent and no error is logged.
TEST_F(ColoringRulesTest, TapsAreRefusedWithoutAnActiveLevelOrWithoutItsFile) {
    EXPECT_FALSE(Tap(3, 3));
    LevelData& level = Play("a", OneRegion(ExampleRegion()));
    level.SetLevelFileData(nullptr); // unloaded under the player's finger
    EXPECT_FALSE(Tap(3, 3));
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(ColoringRulesTest, RegionsOfNegativeColourAreNeverColouredAndNeverBlockCompletion) {
    auto data = RowOfRegions(2);
    data->regions[1].colorIndex = -1;
    Play("a", std::move(data));
    // The tap asks for the region's own colour, -1, so it is the negative value that refuses it
    // and not a mismatch.
    EXPECT_FALSE(Tap(13, 3, -1));
    bool completed = false, hint, coins;
    EXPECT_TRUE(game->TryColorRegion(3, 3, 0, completed, hint, coins));
    // One region of two is coloured, yet the level is complete, because the negative one is not
    // counted.
    EXPECT_TRUE(completed);
}

TEST_F(ColoringRulesTest, EarlierRegionWinsWhereRegionsOverlap) {
    auto data = OneRegion(ExampleRegion(0));
    data->regions.push_back(ExampleRegion(1));
    LevelData& level = Play("a", std::move(data));
    bool completed = true, hint, coins;
    EXPECT_TRUE(game->TryColorRegion(3, 3, 0, completed, hint, coins));
    // The second region is still uncoloured, so the level cannot be complete.
    EXPECT_FALSE(completed);
    EXPECT_EQ(level.LevelSaveData()->coloredRegions.Values(), std::vector<int32_t>{0});
    EXPECT_FALSE(Tap(3, 3)); // the pixel still finds the earlier region, now coloured
    EXPECT_EQ(level.LevelSaveData()->coloredRegions.Values(), std::vector<int32_t>{0});
}

TEST_F(ColoringRulesTest, OnlyTheFirstColouredRegionMakesTheLevelPlayed) {
    // Three regions for two taps: the last stays uncoloured, which keeps LevelCompleted out of the
    // trace.
    Play("a", RowOfRegions(3));
    EXPECT_TRUE(Tap(3, 3));
    EXPECT_TRUE(game->IsLevelPlaying("a"));
    EXPECT_TRUE(Tap(13, 3));
    EXPECT_EQ(trace, std::vector<std::string>{"LevelPlayed:a"});
}

TEST_F(ColoringRulesTest, AwardsFollowTheConfiguration) {
    struct Case {
        bool awardHints;
        int32_t coinsToAward;
        bool hint, coins;
        int32_t hintsAfter, coinsAfter;
    };
    // Zero and negative coin awards both count as no award: -2 reports false and leaves the coins
    // at 0 instead of taking two away.
    const Case cases[] = {
        {true, 0, true, false, 4, 0}, {false, 7, false, true, 3, 7}, {false, -2, false, false, 3, 0}};
    for (const Case& c : cases) {
        awardHints = c.awardHints;
        catalogueSpec = {{"Animals", {{"a", c.coinsToAward}}}};
        // The old scene goes before its file is removed, so whatever it saves while closing is
        // removed too and no earlier award reaches the next case.
        scene.reset();
        std::filesystem::remove(dir.SaveFile());
        Start();
        Play("a", OneRegion(ExampleRegion()));
        bool completed = false, hint = true, coins = true;
        ASSERT_TRUE(game->TryColorRegion(3, 3, 0, completed, hint, coins));
        EXPECT_TRUE(completed);
        EXPECT_EQ(hint, c.hint) << c.coinsToAward;
        EXPECT_EQ(coins, c.coins) << c.coinsToAward;
        EXPECT_EQ(currencies->GetAmount("hints"), c.hintsAfter);
        EXPECT_EQ(currencies->GetAmount("coins"), c.coinsAfter);
    }
}

// The flags tell that an award was due, not that an amount changed: with no hints currency the
// call still reports a hint and only the log shows the failure.
TEST_F(ColoringRulesTest, AwardForACurrencyThatDoesNotExistIsStillReported) {
    currencyInfos = {{"coins", 0, {}}}; // no hints configured
    Start();
    Play("a", OneRegion(ExampleRegion()));
    bool completed, hint = false, coins = false;
    ASSERT_TRUE(game->TryColorRegion(3, 3, 0, completed, hint, coins));
    EXPECT_TRUE(hint);
    EXPECT_TRUE(coins);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[CurrencyManager] TrySpend : The given currencyId \"hints\" does not exist"));
}

TEST_F(ColoringRulesTest, TheRecordKeepsTheColouringOrderThroughARestartAndARestartOfTheLevelClearsIt) {
    // Four squares side by side, each of its own colour; tapped out of list order.
    auto file = [] {
        auto data = std::make_unique<LevelFileData>();
        data->imageWidth = 80;
        data->imageHeight = 20;
        for (int i = 0; i < 4; ++i) {
            data->colors.push_back(RgbaColor(float(i) / 4, 0, 0, 1));
            // Each square is 16 pixels wide in a 20 pixel column. Square 2 spans x 42 to 58, and
            // its tap lands at (50, 7), 8 across and 5 down from its corner, clear of both
            // diagonals.
            data->regions.push_back(RectRegion(i, i, i * 20 + 2, 2, i * 20 + 18, 18));
        }
        return data;
    };
    Play("a", file());
    for (int i : {2, 0, 3})
        ASSERT_TRUE(Tap(i * 20 + 10, 7, i)) << i; // off the squares' diagonals
    EXPECT_EQ(Level("a").LevelSaveData()->coloredRegions.Values(), (std::vector<int32_t>{2, 0, 3}));

    Restart();
    EXPECT_EQ(Level("a").LevelSaveData()->coloredRegions.Values(), (std::vector<int32_t>{2, 0, 3}));

    // The select-level popup's "restart": the order starts again from nothing.
    Play("a", file());
    // std::any keeps the exact type it is given, so the std::string is spelled out; a bare literal
    // would be stored as a const char pointer.
    game->OnLevelSelectedPopupClosed(Level("a"), false, PopupValues{std::any(std::string("restart"))});
    EXPECT_TRUE(Level("a").LevelSaveData()->coloredRegions.Empty());
    // Square 2 was coloured before the restart, so its being accepted again shows that the old
    // record is really gone.
    for (int i : {1, 2})
        ASSERT_TRUE(Tap(i * 20 + 10, 7, i)) << i; // off the squares' diagonals
    EXPECT_EQ(Level("a").LevelSaveData()->coloredRegions.Values(), (std::vector<int32_t>{1, 2}));
}
