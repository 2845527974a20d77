#pragma once
// Says that a watched reward advertisement paid out. Shown with two values, the title and the
// message; a value that is not a string (or is missing) gives an empty label.
#include "ui/popups/Popup.h"

namespace Engine {
class GameObject;
class Text;
} // namespace Engine

namespace Cobaltine {

class PopupManager;

class RewardAdGrantedPopup : public Popup {
public:
    static constexpr const char* DefaultId = "reward_ad_granted";

    // --- configuration ---
    Engine::Text* titleText = nullptr;
    Engine::Text* messageText = nullptr;

    void OnShowing(const PopupData& inData) override;

    // The usual look under the popup canvas, with an "OK" button; registered under id when a
    // manager is given.
    static RewardAdGrantedPopup& Build(Engine::GameObject& parent, PopupManager* manager = nullptr,
                                       const std::string& id = DefaultId);
};

} // namespace Cobaltine
