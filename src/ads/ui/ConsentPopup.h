#pragma once
// Asks the player how the ads may use their data, when consent is required and no answer is
// stored. Its two buttons give the ads manager the answer (SetConsentStatus(1) personalized,
// SetConsentStatus(0) non-personalized) and close it; the back key cannot close it, since the ads
// wait for the answer. The answer is kept in the ads manager's save section.
#include "ui/popups/Popup.h"

namespace Engine {
class GameObject;
}

namespace Cobaltine {

class PopupManager;

class ConsentPopup : public Popup {
public:
    static constexpr const char* DefaultId = "ads_consent";

    // The buttons' entry point: 1 personalized, 0 non-personalized.
    void Answer(int status);

    static ConsentPopup& Build(Engine::GameObject& parent, PopupManager* manager = nullptr,
                               const std::string& id = DefaultId);
};

} // namespace Cobaltine
