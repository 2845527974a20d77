/*
 * Holds one level of the library and answers questions about its progress. The descriptor, which
 * gives the level's id and the path of its level file, is read on first need, and the id then
 * fetches the progress record, which is kept. Once SetLevelFileData has supplied the regions, the
 * completion and count queries compare them with that record, through ColourProgress where its
 * counts hold and by walking the regions otherwise.
 */
#include "levels/LevelData.h"

#include "common/Format.h"
#include "common/Log.h"
#include "engine/Resources.h"
#include "levels/LevelSaveDataProvider.h"

#include <vector>

namespace Cobaltine::Tintwork {

LevelData::LevelData(std::string levelFile_, int32_t coinsToAward_, bool locked_, int32_t coinsToUnlock_)
    : levelFile(std::move(levelFile_)), coinsToAward(coinsToAward_), locked(locked_),
      coinsToUnlock(coinsToUnlock_) {}

const std::string& LevelData::Id() {
    ReadDescriptor();
    return id;
}

const std::string& LevelData::ResourcesPath() {
    ReadDescriptor();
    return resourcesPath;
}

bool LevelData::HasResourcesPath() {
    ReadDescriptor();
    return hasResourcesPath;
}

void LevelData::ReadDescriptor() {
    if (levelFileParsed)
        return;
    // Set before reading, so a missing descriptor is logged once and not looked for again on every
    // call.
    levelFileParsed = true;
    std::optional<std::string> text = folder.empty() ? Engine::Resources::ReadText(levelFile)
                                                     : Engine::Resources::ReadTextIn(folder, levelFile);
    if (!text)
        LogError(Format("[LevelData] Level descriptor resource {0} is missing.",
                        folder.empty() ? levelFile : folder + "/" + levelFile));
    // Runs for a missing descriptor too: the id is then empty and there is no resources path.
    ApplyDescriptor(text);
}

// Supplies the descriptor without a resource read. It has to come before the first call that needs
// the id or path; after that it does nothing.
void LevelData::SetDescriptorText(std::string_view text) {
    if (levelFileParsed)
        return;
    levelFileParsed = true;
    ApplyDescriptor(std::string(text));
}

// The loop yields at least one piece, so pieces[0] exists. A text of "a", line feed, "b" gives two
// pieces; a further line feed at the end adds an empty third, which is logged, though id and path
// are still taken from the first two.
void LevelData::ApplyDescriptor(const std::optional<std::string>& text) {
    // Split at every line feed and nowhere else: a carriage return stays part of its piece.
    std::vector<std::string> pieces;
    std::string_view rest = text ? std::string_view(*text) : std::string_view();
    for (;;) {
        size_t lf = rest.find('\n');
        pieces.emplace_back(rest.substr(0, lf));
        if (lf == std::string_view::npos)
            break;
        rest.remove_prefix(lf + 1);
    }
    // The whole text of this error was once the resource name alone, which told nobody what was
    // wrong; a missing descriptor was reported when it was read.
    if (pieces.size() != 2 && text)
        LogError(
            Format("[LevelData] The level descriptor {0} has {1} line(s); it needs two: the level id, then "
                   "the resource path of the level file.",
                   levelFile, pieces.size()));
    id = pieces[0];
    hasResourcesPath = pieces.size() >= 2;
    if (hasResourcesPath)
        resourcesPath = pieces[1];
}

// Never returns null: without a provider, or without a record from it, an empty record is made and
// kept, and the provider is not asked again. The type is written with its namespace because this
// method has the same name.
std::shared_ptr<Tintwork::LevelSaveData> LevelData::LevelSaveData() {
    if (levelSaveData)
        return levelSaveData;
    ReadDescriptor();
    if (LevelSaveDataProvider* provider = LevelSaveDataProvider::Get())
        levelSaveData = provider->GetLevelSaveData(id);
    if (!levelSaveData)
        levelSaveData = std::make_shared<Tintwork::LevelSaveData>();
    return levelSaveData;
}

// Null tells the caller to walk the regions itself, because no level file is set or the region ids
// are not their positions. Otherwise the counts are brought up to date on each call, so callers
// should not keep the pointer for later use.
const ColourProgress* LevelData::FollowProgress() {
    if (!levelFileData || !colourProgress.Exact())
        return nullptr;
    colourProgress.Follow(LevelSaveData()->coloredRegions);
    return &colourProgress;
}

bool LevelData::IsColorComplete(int colorIndex) {
    if (!levelFileData) {
        LogError("[LevelData] IsColorRegionComplete | LevelFileData has not been loaded.");
        return false;
    }
    const auto& regions = levelFileData->regions;
    // The bound is the number of regions, not of colours: callers pass palette indices, and a
    // palette index with no region of its colour is simply complete.
    if (colorIndex < 0 || static_cast<size_t>(colorIndex) >= regions.size()) {
        LogError(
            Format("[LevelData] IsColorComplete | Given colorIndex ({0}) is out of bounds for the regions "
                   "list of size {1}.",
                   colorIndex, regions.size()));
        return false;
    }
    // With three regions of colours 0, 0 and 1, index 2 compares 0 with 0 and is complete, while
    // index 3 was refused above.
    if (const ColourProgress* counts = FollowProgress())
        return counts->Coloured(colorIndex) == counts->Regions(colorIndex);
    auto save = LevelSaveData();
    for (const Region& r : regions)
        if (r.colorIndex == colorIndex && !save->coloredRegions.Contains(r.id))
            return false;
    return true;
}

void LevelData::SetLevelFileData(std::shared_ptr<const Tintwork::LevelFileData> data) {
    levelFileData = std::move(data);
    // The counts must change together with the file, or they would describe the previous level's
    // regions. Null empties them.
    colourProgress.SetRegions(levelFileData.get());
}

bool LevelData::AllRegionsColored() {
    if (!levelFileData) {
        LogError("[LevelData] AllRegionsColored | LevelFileData has not been loaded.");
        return false;
    }
    // Regions without a colour do not count, so a level that has only those is complete at once.
    if (const ColourProgress* counts = FollowProgress())
        return counts->ColouredRegions() == counts->ColourableRegions();
    auto save = LevelSaveData();
    for (const Region& r : levelFileData->regions)
        if (r.colorIndex >= 0 && !save->coloredRegions.Contains(r.id))
            return false;
    return true;
}

// Unlike the completion queries, this gives 0 without logging when no level file is set.
size_t LevelData::RegionCount(int colorIndex) {
    if (const ColourProgress* counts = FollowProgress())
        return counts->Regions(colorIndex);
    size_t n = 0;
    if (levelFileData)
        for (const Region& r : levelFileData->regions)
            n += r.colorIndex >= 0 && r.colorIndex == colorIndex;
    return n;
}

size_t LevelData::ColoredRegionCount(int colorIndex) {
    if (const ColourProgress* counts = FollowProgress())
        return counts->Coloured(colorIndex);
    size_t n = 0;
    if (levelFileData) {
        // The reference outlives the returned pointer because the levelSaveData member keeps the
        // record alive.
        const auto& save = LevelSaveData()->coloredRegions;
        for (const Region& r : levelFileData->regions)
            n += r.colorIndex >= 0 && r.colorIndex == colorIndex && save.Contains(r.id);
    }
    return n;
}

// Returns the region's position in the list, or -1 when none of that colour is left. The strict
// comparison gives ties to the earlier region: uncoloured sizes 12, 8, 8 at positions 0 to 2 give
// 1.
int32_t LevelData::GetSmallestUncoloredRegion(int colorIndex) {
    if (!levelFileData) {
        LogError("[LevelData] GetRandomUncoloredRegion | LevelFileData has not been loaded.");
        return -1;
    }
    const auto& regions = levelFileData->regions;
    if (colorIndex < 0 || static_cast<size_t>(colorIndex) >= regions.size()) {
        LogError(
            Format("[LevelData] GetRandomUncoloredRegion | Given colorRegionIndex ({0}) is out of bounds for "
                   "the colorRegions list of size {1}.",
                   colorIndex, regions.size()));
        return -1;
    }
    auto save = LevelSaveData();
    int32_t best = 2147483647;
    int32_t result = -1;
    for (size_t i = 0; i < regions.size(); ++i) {
        const Region& r = regions[i];
        if (r.colorIndex == colorIndex && !save->coloredRegions.Contains(r.id) && r.numberSize < best) {
            best = r.numberSize;
            result = static_cast<int32_t>(i);
        }
    }
    return result;
}

} // namespace Cobaltine::Tintwork
