#pragma once
// How many regions of each colour a level has and how many of them a progress record holds, kept in
// step with the record without walking the level: the record's set of coloured ids only ever grows
// at its end between two changes of its stamp (InsertionOrderedSet::Stamp), so a look after a tap
// counts the one id added, and a look after anything else (a restart, a save file read, another
// record) counts the record's ids again, never the level's regions.
//
// Ids count only as the positions of the level's regions (Region::id is the position, which the
// level file parser guarantees): an id of no region, or of a region without a colour, counts for
// nothing, and a repeated id was never added twice. For regions built elsewhere whose ids are not
// their positions, Exact() is false and the counts are not to be used. Main thread only.
#include "levels/InsertionOrderedSet.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Cobaltine::Tintwork {

struct LevelFileData;

class ColourProgress {
public:
    // Counts the regions of each colour of file (none: no regions) and forgets every record seen.
    void SetRegions(const LevelFileData* file);
    // Brings the coloured counts up to date with coloured (the progress record's set).
    void Follow(const InsertionOrderedSet<int32_t>& coloured);

    // Every region's id is its position in the level's region list.
    bool Exact() const { return exact; }
    // Regions of colour index colour, and how many of them the set followed last holds; 0 for a
    // colour no region has.
    size_t Regions(int colour) const { return Valid(colour) ? regions[size_t(colour)] : 0; }
    size_t Coloured(int colour) const { return Valid(colour) ? coloured[size_t(colour)] : 0; }
    // The same over every region with a colour.
    size_t ColourableRegions() const { return colourable; }
    size_t ColouredRegions() const { return colouredTotal; }

private:
    bool Valid(int colour) const { return colour >= 0 && size_t(colour) < regions.size(); }
    void Count(int32_t id);

    bool exact = true;
    std::vector<int32_t> colourOf; // per region position: its colour index (negative: none)
    std::vector<size_t> regions, coloured;
    size_t colourable = 0, colouredTotal = 0;
    // What was counted of the set: its stamp then and how many of its values (in insertion order).
    // Stamp 0 is never a set's, so the first Follow counts everything.
    uint64_t seenStamp = 0;
    size_t seenValues = 0;
};

} // namespace Cobaltine::Tintwork
