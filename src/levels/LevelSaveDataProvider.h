#pragma once
// Where a level data gets its progress record from: the game manager implements this and sets
// itself as the provider while it lives. With none set, a level uses a fresh record. The provider
// is an observer pointer: whoever sets it clears it (Set(nullptr)) before it goes away. Main thread.
#include "levels/LevelSaveData.h"

#include <memory>
#include <string>

namespace Cobaltine::Tintwork {

class LevelSaveDataProvider {
public:
    virtual ~LevelSaveDataProvider() = default;
    virtual std::shared_ptr<LevelSaveData> GetLevelSaveData(const std::string& levelId) = 0;

    static void Set(LevelSaveDataProvider* provider);
    static LevelSaveDataProvider* Get();
};

} // namespace Cobaltine::Tintwork
