/*
 * Turns a level's region list into totals per colour, then tallies how many of those regions a
 * progress record holds. SetRegions has to run first, because Count looks ids up in the table it
 * builds; Follow then counts only the values past its last look, or starts over when the set's
 * history changed.
 */
#include "levels/ColourProgress.h"

#include "levels/LevelFileData.h"

#include <algorithm>

namespace Cobaltine::Tintwork {

void ColourProgress::SetRegions(const LevelFileData* file) {
    exact = true;
    colourOf.clear();
    regions.clear();
    coloured.clear();
    colourable = colouredTotal = 0;
    seenStamp = 0;
    seenValues = 0;
    if (!file)
        return;
    colourOf.reserve(file->regions.size());
    int32_t maxColour = -1;
    for (size_t i = 0; i < file->regions.size(); ++i) {
        const Region& r = file->regions[i];
        exact = exact && r.id == int32_t(i);
        colourOf.push_back(r.colorIndex);
        maxColour = std::max(maxColour, r.colorIndex);
    }
    // Sized by the largest colour index in use: colours 0, 4 and -1 give five slots, with slots 1
    // to 3 at zero; if no region has a colour the tables stay empty.
    regions.assign(size_t(maxColour + 1), 0);
    coloured.assign(regions.size(), 0);
    for (int32_t c : colourOf)
        if (c >= 0) {
            ++regions[size_t(c)];
            ++colourable;
        }
}

void ColourProgress::Count(int32_t id) {
    if (id < 0 || size_t(id) >= colourOf.size())
        return;
    const int32_t c = colourOf[size_t(id)];
    if (c < 0)
        return;
    ++coloured[size_t(c)];
    ++colouredTotal;
}

void ColourProgress::Follow(const InsertionOrderedSet<int32_t>& set) {
    const std::vector<int32_t>& values = set.Values();
    if (set.Stamp() != seenStamp || values.size() < seenValues) {
        // Not the set last counted, or values were taken out of it: count it all again.
        std::fill(coloured.begin(), coloured.end(), 0);
        colouredTotal = 0;
        seenStamp = set.Stamp();
        seenValues = 0;
    }
    for (size_t i = seenValues; i < values.size(); ++i)
        Count(values[i]);
    seenValues = values.size();
}

} // namespace Cobaltine::Tintwork
