#pragma once
// A configured currency: its id, what a new player starts with, and its popup settings.
#include "game/CurrencySettings.h"

#include <cstdint>
#include <string>

namespace Cobaltine::Tintwork {

struct CurrencyInfo {
    std::string id;
    int32_t startingAmount = 0;
    CurrencySettings settings;
};

} // namespace Cobaltine::Tintwork
