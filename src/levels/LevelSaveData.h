#pragma once
// The player's progress on one level. One object is shared (std::shared_ptr) by the level data
// that caches it and the game manager's map of played levels, so deleting progress clears this
// object instead of replacing it. Main thread only.
#include "levels/InsertionOrderedSet.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace Cobaltine::Tintwork {

class LevelSaveData {
public:
    // Ids of the coloured regions, in colouring order.
    InsertionOrderedSet<int32_t> coloredRegions;
    // Every colourable region was coloured at some time.
    bool isCompleted = false;
    // Set by the game manager from its unlocked ids; never part of this record's saved form.
    bool isUnlocked = false;

    // {"colored_regions":"0;5;3","is_completed":false}: ids in set order joined with ';'.
    nlohmann::ordered_json ToJson() const;
    // Replaces coloredRegions and isCompleted with the saved form. A missing member reads as empty /
    // false; an empty "colored_regions" is an empty set. Damaged input (not an object, a member of
    // the wrong type, a piece that is not a decimal int32) returns false, leaves this record
    // unchanged and, when error is given, says what is wrong.
    bool FromJson(const nlohmann::ordered_json& json, std::string* error = nullptr);
};

} // namespace Cobaltine::Tintwork
