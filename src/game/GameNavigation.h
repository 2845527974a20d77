#pragma once
// How the game manager reaches the screens and popups, which live in the UI layer above it: the
// scene that composes both sets these hooks. An unset hook does nothing (a scene without screens,
// such as a test of the rules alone).
#include <any>
#include <functional>
#include <string>
#include <vector>

namespace Cobaltine::Tintwork {

// Values handed to a popup and back (the popup layer's input and output arrays).
using PopupValues = std::vector<std::any>;
// Told how a popup closed: cancelled (back key, close button) or with outData (outData[0] is the
// action string of the button).
using PopupClosedHandler = std::function<void(bool cancelled, const PopupValues& outData)>;

struct GameNavigation {
    // Shows the screen with this id (nothing when it is current already).
    std::function<void(const std::string& screenId)> showScreen;
    // Opens the popup with this id, its input values and a closed handler.
    std::function<void(const std::string& popupId, const PopupValues& inData, PopupClosedHandler closed)>
        showPopup;
    // The select-level popup's "unlockAds" action: a reward advertisement, then the level starts
    // without being unlocked. Set by the advertising layer; while unset the action does nothing.
    std::function<void(class LevelData& levelData)> unlockWithAd;
    // The select-level popup's "deletePicture" action for one of the player's own pictures: asks,
    // then deletes it. Set by the scene with the player's pictures; while unset it does nothing.
    std::function<void(class LevelData& levelData)> deletePicture;
};

} // namespace Cobaltine::Tintwork
