/*
 * Builds the table the bus checks payloads against; the match is on the exact type, so a const
 * LevelData* is refused where LevelData* is declared.
 */
#include "game/GameEventManager.h"

#include "levels/LevelData.h"

namespace Cobaltine::Tintwork {

EventDataTypes GameEventManager::GetEventDataTypes() const {
    const EventValueType level = EventValueType::Of<LevelData*>();
    return {
        {LevelLoadingEvent, {}},
        {LevelLoadFinishedEvent, {EventValueType::Of<bool>()}},
        {LevelPlayedEvent, {level}},
        {LevelCompletedEvent, {level}},
        {LevelProgressDeletedEvent, {level}},
        {LevelUnlockedEvent, {level}},
        {CatalogueChangedEvent, {level}},
    };
}

} // namespace Cobaltine::Tintwork
