#pragma once
// One entry of the popup registry: the id code opens the popup by, and the popup (an observer; the
// popup's object lives in the scene).
#include <string>

namespace Cobaltine {

class Popup;

struct PopupInfo {
    std::string popupId;
    Popup* popup = nullptr;
};

} // namespace Cobaltine
