#pragma once
// The popup that tells the player a device permission is missing (popup id "permissions"). Its
// input is one string, the permission's display name ("Storage" when a save to the device fails
// for want of permission); the message names it. Closed by its button or the back key.
#include "ui/popups/Popup.h"

namespace Engine {
class GameObject;
class Text;
} // namespace Engine

namespace Cobaltine {
class PopupManager;
}

namespace Cobaltine::Tintwork {

class PermissionsPopup : public Cobaltine::Popup {
public:
    static constexpr const char* Id = "permissions";
    static constexpr const char* messageBody =
        "The required permission has not been granted to this application.\n\nPlease open your device "
        "settings "
        "and give this application the required {0} permission. Thank you!";

    // --- configuration ---
    Engine::Text* messageText = nullptr; // observer

    void OnShowing(const PopupData& inData) override;

    // The popup in the usual look under a popup canvas object: a dimmed backdrop, a panel with the
    // message and an "OK" button that closes it, zooming in. Registered with the popup manager
    // under Id when one is given.
    static PermissionsPopup& Build(Engine::GameObject& parent, PopupManager* manager = nullptr);
};

} // namespace Cobaltine::Tintwork
