// The packaged catalogue JSON on arbitrary bytes: the text is parsed without exceptions, and every
// document that parses goes through GameCatalogue::FromJson.
//
// Properties checked on every input (a broken one aborts, so libFuzzer reports it):
//   - nothing crashes, throws, leaks or trips a sanitizer;
//   - a refused document comes with a reason, and the answer does not depend on asking for one;
//   - an accepted document is read exactly: as many categories and levels as it lists, in order,
//     every string and flag as written, every integer the very number written (never a wrapped
//     64-bit value), defaults where a member is missing, numLevelsBetweenAds never negative.
#include "game/GameCatalogue.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>

using namespace Cobaltine::Tintwork;
using Json = nlohmann::ordered_json;

namespace {

void Require(bool condition, const char* property) {
    if (condition)
        return;
    std::fprintf(stderr, "fuzz_game_catalogue: broken property: %s\n", property);
    std::abort();
}

// The member name of object holds exactly value (integers compared as the numbers they are), or is
// missing and value is the default.
template <class T> bool ReadExactly(const Json& object, const char* name, T value, T defaultValue) {
    auto it = object.find(name);
    if (it == object.end())
        return value == defaultValue;
    if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() && it->get<bool>() == value;
    } else {
        if (it->is_number_unsigned())
            return value >= 0 && it->get<uint64_t>() == uint64_t(value);
        return it->is_number_integer() && it->get<int64_t>() == int64_t(value);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Json json = Json::parse(data, data + size, nullptr, false);
    if (json.is_discarded())
        return 0;
    std::string error;
    std::optional<GameCatalogue> catalogue = GameCatalogue::FromJson(json, &error);
    Require(GameCatalogue::FromJson(json).has_value() == catalogue.has_value(),
            "the answer does not depend on asking for the reason");
    if (!catalogue) {
        Require(!error.empty(), "a refused catalogue comes with a reason");
        return 0;
    }

    Require(json.is_object(), "only an object is a catalogue");
    Require(ReadExactly(json, "awardHints", catalogue->awardHints, false), "awardHints is read exactly");
    Require(ReadExactly(json, "numLevelsBetweenAds", catalogue->numLevelsBetweenAds, 0),
            "numLevelsBetweenAds is read exactly");
    Require(catalogue->numLevelsBetweenAds >= 0, "numLevelsBetweenAds is never negative");
    const Json& categories = json.at("categories");
    Require(categories.is_array() && categories.size() == catalogue->categories.size(),
            "every category is read");
    for (size_t c = 0; c < categories.size(); ++c) {
        const Json& category = categories[c];
        const CategoryData& read = catalogue->categories[c];
        Require(category.at("displayName") == read.displayName && !read.displayName.empty(),
                "a category's displayName is read exactly and not empty");
        const Json& levels = category.at("levels");
        Require(levels.is_array() && levels.size() == read.levels.size(),
                "every level of a category is read");
        for (size_t l = 0; l < levels.size(); ++l) {
            const Json& level = levels[l];
            const LevelData& levelData = *read.levels[l];
            Require(level.at("levelFile") == levelData.LevelFile() && !levelData.LevelFile().empty(),
                    "a level's levelFile is read exactly and not empty");
            Require(ReadExactly(level, "coinsToAward", levelData.CoinsToAward(), 0),
                    "coinsToAward is read exactly");
            Require(ReadExactly(level, "locked", levelData.Locked(), false), "locked is read exactly");
            Require(ReadExactly(level, "coinsToUnlock", levelData.CoinsToUnlock(), 0),
                    "coinsToUnlock is read exactly");
            Require(!levelData.LevelFileParsed(), "reading the catalogue reads no descriptor");
        }
    }
    return 0;
}
