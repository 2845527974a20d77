#pragma once
// The game's event bus: the level events. Payloads:
//   LevelLoading          []                       a level start must first load the file
//   LevelLoadFinished     [bool success]           the active level's load ended
//   LevelPlayed           [LevelData*]             first coloured region of a level not yet played
//   LevelCompleted        [LevelData*]             a colouring completed the level
//   LevelProgressDeleted  [LevelData*]             the level's progress was deleted
//   LevelUnlocked         [LevelData*]             the level was unlocked
//   CatalogueChanged      [LevelData*]             a level was added to the library or taken out
// A LevelData payload is a non-null LevelData* (not const: the catalogue's object itself).
#include "game/EventManager.h"

namespace Cobaltine::Tintwork {

class GameEventManager : public EventManager<GameEventManager> {
public:
    static constexpr const char* LevelLoadingEvent = "LevelLoading";
    static constexpr const char* LevelLoadFinishedEvent = "LevelLoadFinished";
    static constexpr const char* LevelPlayedEvent = "LevelPlayed";
    static constexpr const char* LevelCompletedEvent = "LevelCompleted";
    static constexpr const char* LevelProgressDeletedEvent = "LevelProgressDeleted";
    static constexpr const char* LevelUnlockedEvent = "LevelUnlocked";
    static constexpr const char* CatalogueChangedEvent = "CatalogueChanged";

protected:
    EventDataTypes GetEventDataTypes() const override;
};

} // namespace Cobaltine::Tintwork
