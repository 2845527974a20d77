#pragma once
// The game manager's configuration: the library's categories and levels, and the two play
// settings. Shipped as a packaged JSON resource (e.g. "catalogue.json"):
//
//   {
//     "awardHints": true,             optional bool, default false: a first completion gives a hint
//     "numLevelsBetweenAds": 3,       optional int32 >= 0, default 0: level starts between interstitials
//     "categories": [                 required, in library order
//       {
//         "displayName": "Animals",   required string: the category's title
//         "levels": [                 required, in display order
//           {
//             "levelFile": "levels/animals/cat",  required: resource path of the level descriptor
//             "coinsToAward": 10,     optional int32, default 0: coins of the first completion (< 1: none)
//             "locked": false,        optional bool, default false: must be unlocked before play
//             "coinsToUnlock": 0,     optional int32, default 0: the unlock price in coins
//             "detail": "medium"      optional: "easy", "medium" or "detailed", for the tile
//           }
//         ]
//       }
//     ]
//   }
//
// Members not listed here are refused, so a misspelt key is found when the catalogue is read, not
// in play. Level ids come from the descriptors (read on first use), not from this file; every
// descriptor's id must be unique across the catalogue and hold no ';'.
#include "levels/CategoryData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Cobaltine::Tintwork {

struct GameCatalogue {
    std::vector<CategoryData> categories;
    bool awardHints = false;
    int32_t numLevelsBetweenAds = 0;

    // None (with the reason in error) when the document is not in the form above.
    static std::optional<GameCatalogue> FromJson(const nlohmann::ordered_json& json,
                                                 std::string* error = nullptr);
    // Reads and parses a packaged resource; logs "[GameCatalogue] ..." and answers none on failure.
    static std::optional<GameCatalogue> Load(std::string_view resourcePath);
};

} // namespace Cobaltine::Tintwork
