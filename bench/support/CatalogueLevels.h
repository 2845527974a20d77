#pragma once
// The packaged catalogue's levels for benchmarks that pick one of them by a measure (the most
// region points, the region count nearest a wanted one). The including program defines
// TW_BENCH_RESOURCES, the packaged resources, and links the game and level libraries.
#include "engine/Resources.h"
#include "game/GameCatalogue.h"
#include "levels/LevelData.h"
#include "levels/LevelFileData.h"
#include "levels/LevelFileParser.h"

#include <memory>

namespace CatalogueLevels {

// Points the resources at the packaged ones and calls visit(level, file) for each level of the
// catalogue whose file reads and parses, in catalogue order; the level comes without its file
// data, which the visitor may attach. False when there is no catalogue.
template <class Visit> bool ForEach(Visit visit) {
    using namespace Cobaltine::Tintwork;
    Engine::Resources::SetRoot(TW_BENCH_RESOURCES);
    const auto catalogue = GameCatalogue::Load("catalogue.json");
    if (!catalogue)
        return false;
    for (const CategoryData& category : catalogue->categories)
        for (const auto& entry : category.levels) {
            auto level = std::make_unique<LevelData>(entry->LevelFile());
            const auto bytes = Engine::Resources::ReadBytes(level->ResourcesPath() + "_bytes");
            if (!bytes)
                continue;
            auto parsed = LevelFileParser::Parse(*bytes);
            if (!parsed.Ok())
                continue;
            visit(std::move(level), std::move(parsed.data));
        }
    return true;
}

} // namespace CatalogueLevels
