#pragma once
// An event accepted before the bus's first frame, held back until that frame.
#include <any>
#include <string>
#include <vector>

namespace Cobaltine {

struct EarlyEvent {
    std::string eventId;
    std::vector<std::any> data;
};

} // namespace Cobaltine
