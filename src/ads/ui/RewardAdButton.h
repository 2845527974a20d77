#pragma once
// A button that plays a reward ad for a fixed amount of one currency. It is visible only while a
// reward ad is loaded (and, with showOnlyWhenCurrencyIsLow, only while the player holds at most
// currencyShowTheshold of the currency); it hides on click and for good once ads are removed.
// A granted reward gives amountToReward of currencyId (the ad's own amount is only logged) and
// may open the reward-granted popup with the configured title and message.
#include "ads/AdTypes.h"
#include "engine/Scene.h"

#include <cstdint>
#include <string>

namespace Engine {
class Button;
class GameObject;
} // namespace Engine

namespace Cobaltine::Tintwork {

class RewardAdButton : public Engine::Component {
public:
    // --- configuration ---
    std::string currencyId;
    int32_t amountToReward = 0;
    Engine::GameObject* uiContainer = nullptr;
    bool showOnlyWhenCurrencyIsLow = false;
    int32_t currencyShowTheshold = 0;
    bool showRewardGrantedPopup = false;
    std::string rewardGrantedPopupId;
    std::string rewardGrantedPopupTitle;
    std::string rewardGrantedPopupMessage;
    // The button whose click plays the ad; none: the button on this object.
    Engine::Button* button = nullptr;

    void UpdateUI();
    void OnCurrencyChanged(const std::string& changedCurrencyId);
    void OnAdsRemoved();
    void OnClicked();
    void OnRewardAdGranted(const std::string& id, double amount);
    bool Visible() const;

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    uint64_t loadedToken = 0, removedToken = 0, currencyToken = 0, clickToken = 0;
    bool subscribed = false;
};

} // namespace Cobaltine::Tintwork
