#pragma once
// One library category: its title and its levels in display order. The catalogue owns its
// categories, and a category owns its levels, which live as long as the app (pointers to them
// stay valid).
#include "levels/LevelData.h"

#include <memory>
#include <string>
#include <vector>

namespace Cobaltine::Tintwork {

struct CategoryData {
    std::string displayName;
    std::vector<std::unique_ptr<LevelData>> levels;
};

} // namespace Cobaltine::Tintwork
