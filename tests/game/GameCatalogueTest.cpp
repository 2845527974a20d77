/*
 * Checks how a catalogue is read from JSON. Two tests pass parsed JSON straight to
 * GameCatalogue::FromJson, and the last goes through GameCatalogue::Load over files in a temporary
 * resource root. Accepted input gives a result that tests as true and owns its categories; refused
 * input gives an empty one, with the reason in the caller's error string for FromJson or in the
 * error log for Load. Reasons are compared as whole strings, so rewording a message means updating
 * the expectations here.
 */
#include "GameFixture.h"

using namespace TestSupport;

// The two levels omit different optional members, so between them they cover both given values and
// defaults: the first gives no locked, coinsToUnlock or detail, the second no coinsToAward.
TEST(GameCatalogue, ReadsCategoriesLevelsAndSettings) {
    auto catalogue = GameCatalogue::FromJson(nlohmann::ordered_json::parse(R"({
        "awardHints": true, "numLevelsBetweenAds": 3,
        "categories": [
            {"displayName": "Animals", "levels": [
                {"levelFile": "levels/animals/cat", "coinsToAward": 10},
                {"levelFile": "levels/animals/dog", "locked": true, "coinsToUnlock": 40, "detail": "detailed"}]},
            {"displayName": "Empty", "levels": []}]})"));
    // ASSERT rather than EXPECT, because the lines below dereference the result; the size checks
    // guard the indexing in the same way.
    ASSERT_TRUE(catalogue);
    EXPECT_TRUE(catalogue->awardHints);
    EXPECT_EQ(catalogue->numLevelsBetweenAds, 3);
    ASSERT_EQ(catalogue->categories.size(), 2u);
    EXPECT_EQ(catalogue->categories[0].displayName, "Animals");
    ASSERT_EQ(catalogue->categories[0].levels.size(), 2u);
    const LevelData& cat = *catalogue->categories[0].levels[0];
    EXPECT_EQ(cat.LevelFile(), "levels/animals/cat");
    EXPECT_EQ(cat.CoinsToAward(), 10);
    EXPECT_FALSE(cat.Locked());
    // An omitted detail reads as an empty string, which stays distinct from the three accepted
    // names.
    EXPECT_EQ(cat.Detail(), "");
    const LevelData& dog = *catalogue->categories[0].levels[1];
    EXPECT_TRUE(dog.Locked());
    EXPECT_EQ(dog.CoinsToUnlock(), 40);
    EXPECT_EQ(dog.CoinsToAward(), 0);
    EXPECT_EQ(dog.Detail(), "detailed");
    // An empty levels array is accepted and the category is kept; only a missing levels member is
    // an error.
    EXPECT_TRUE(catalogue->categories[1].levels.empty());

    // The smallest accepted catalogue: categories must be present but may be empty, and the two
    // settings fall back to false and 0.
    auto defaults = GameCatalogue::FromJson(nlohmann::ordered_json::parse(R"({"categories": []})"));
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(defaults->awardHints);
    EXPECT_EQ(defaults->numLevelsBetweenAds, 0);
}

TEST(GameCatalogue, RefusesWhatIsNotInTheCatalogueForm) {
    struct Case {
        std::string json;
        std::string error;
    };
    // Each text is valid JSON that breaks one rule. Positions in the messages count from 0. Coin
    // amounts may be negative within the int32 range, while numLevelsBetweenAds starts at 0, and
    // 1.5 is refused rather than rounded. Unknown members are refused too, so the misspelt
    // awardHint is reported instead of leaving awardHints at its default.
    const Case cases[] = {
        {R"([])", "the catalogue is not an object"},
        {R"({})", "the catalogue lacks \"categories\""},
        {R"({"categories": {}})", "the catalogue \"categories\" is not an array"},
        {R"({"categories": [], "awardHint": true})", "the catalogue has the unknown member \"awardHint\""},
        {R"({"categories": [], "awardHints": 1})", "the catalogue \"awardHints\" is not a boolean"},
        {R"({"categories": [], "numLevelsBetweenAds": -1})",
         "the catalogue \"numLevelsBetweenAds\" is not an integer from 0 to 2147483647"},
        {R"({"categories": [{"levels": []}]})", "category 0 lacks \"displayName\""},
        {R"({"categories": [{"displayName": "A"}]})", "category 0 lacks \"levels\""},
        {R"({"categories": [{"displayName": "A", "levels": [{}]}]})",
         "level 0 of category 0 lacks \"levelFile\""},
        {R"({"categories": [{"displayName": "A", "levels": [{"levelFile": ""}]}]})",
         "level 0 of category 0 \"levelFile\" is not a non-empty string"},
        {R"({"categories": [{"displayName": "A", "levels": [{"levelFile": "x", "coinsToAward": 1.5}]}]})",
         "level 0 of category 0 \"coinsToAward\" is not an integer from -2147483648 to 2147483647"},
        {R"({"categories": [{"displayName": "A", "levels": [{"levelFile": "x", "locked": "no"}]}]})",
         "level 0 of category 0 \"locked\" is not a boolean"},
        {R"({"categories": [{"displayName": "A", "levels": [{"levelFile": "x", "detail": "hard"}]}]})",
         "level 0 of category 0 \"detail\" is not one of \"easy\", \"medium\", \"detailed\""},
        {R"({"categories": [{"displayName": "A", "levels": [{"levelFile": "x", "detail": 2}]}]})",
         "level 0 of category 0 \"detail\" is not one of \"easy\", \"medium\", \"detailed\""},
        // Unsigned 64-bit values whose low 32 bits are those of -1 and of the int32 minimum.
        {R"({"categories": [{"displayName": "A", "levels": [{"levelFile": "x", "coinsToAward": 18446744073709551615}]}]})",
         "level 0 of category 0 \"coinsToAward\" is not an integer from -2147483648 to 2147483647"},
        {R"({"categories": [{"displayName": "A", "levels": [{"levelFile": "x", "coinsToUnlock": 18446744071562067968}]}]})",
         "level 0 of category 0 \"coinsToUnlock\" is not an integer from -2147483648 to 2147483647"},
        {R"({"categories": [], "numLevelsBetweenAds": 18446744073709551615})",
         "the catalogue \"numLevelsBetweenAds\" is not an integer from 0 to 2147483647"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the previous one cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(GameCatalogue::FromJson(nlohmann::ordered_json::parse(c.json), &error)) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
}

TEST(GameCatalogue, LoadsAPackagedResourceAndLogsWhatIsWrong) {
    TempDataDir dir;
    LogCapture log;
    // Load resolves resource names against this root, so it is set before the first call.
    Engine::Resources::SetRoot(dir.Path());
    TempDataDir::Write(dir.Path() + "/catalogue.json",
                       R"({"categories": [{"displayName": "A", "levels": [{"levelFile": "levels/x"}]}]})");
    // Cut off inside the array, so it fails as JSON text before the catalogue form matters.
    TempDataDir::Write(dir.Path() + "/broken.json", R"({"categories": [)");
    auto catalogue = GameCatalogue::Load("catalogue.json");
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->categories.at(0).levels.at(0)->LevelFile(), "levels/x");
    EXPECT_FALSE(GameCatalogue::Load("broken.json"));
    EXPECT_FALSE(GameCatalogue::Load("missing.json"));
    // The whole list is compared, which also proves that the good catalogue logged no error and
    // that the failures were logged in call order.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "[GameCatalogue] The catalogue broken.json is damaged: the text is not JSON.",
                  "[GameCatalogue] The catalogue resource missing.json is missing."}));
}
