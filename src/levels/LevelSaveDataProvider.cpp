/*
 * Keeps one process-wide pointer to the current provider, null until Set and not owned here.
 */
#include "levels/LevelSaveDataProvider.h"

namespace Cobaltine::Tintwork {
namespace {
LevelSaveDataProvider* current = nullptr;
}

void LevelSaveDataProvider::Set(LevelSaveDataProvider* provider) {
    current = provider;
}
LevelSaveDataProvider* LevelSaveDataProvider::Get() {
    return current;
}

} // namespace Cobaltine::Tintwork
