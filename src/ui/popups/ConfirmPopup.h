#pragma once
// A question before something that cannot be undone: a title, a sentence saying what will happen,
// and two buttons, the quiet "Cancel" (closes as cancelled) and the confirming one (closes with the
// action "confirm"), coloured as a warning. The opener sets the texts with each opening.
//
// Input values: [std::string title, std::string message, std::string confirm button text]; a value
// that is missing or not a string keeps the text of the last opening. Main thread only.
#include "ui/popups/Popup.h"

#include <string>

namespace Engine {
class Text;
}

namespace Cobaltine {

class ConfirmPopup : public Popup {
public:
    static constexpr const char* ConfirmAction = "confirm";

    // --- configuration (set by Build) ---
    Engine::Text* titleText = nullptr;
    Engine::Text* messageText = nullptr;
    Engine::Text* confirmText = nullptr;

    // The popup stretched over parent (the popup canvas), its objects named after objectName
    // ("<objectName>", with "confirm_button" and "cancel_button" inside); registered by the caller.
    static ConfirmPopup& Build(Engine::GameObject& parent, const std::string& objectName);

    void OnShowing(const PopupData& inData) override;
};

} // namespace Cobaltine
