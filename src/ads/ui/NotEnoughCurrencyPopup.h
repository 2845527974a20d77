#pragma once
// Offered by the currency manager when a spend fails and the currency's settings ask for it:
// the configured title and message and, when configured and reward ads are on, a button that
// plays a reward ad for the configured amount of the configured currency. Shown with one value,
// the currency's settings (CurrencyManager::Settings).
//
// The reward button shows only while a reward ad is loaded; the popup listens to the ads manager
// for the next ad while it is shown with the button on, and stops when shown without it or when
// ads are removed. A granted reward gives rewardAmount of rewardCurrencyId, whatever the ad says.
#include "ads/AdTypes.h"
#include "game/CurrencySettings.h"
#include "ui/popups/Popup.h"

namespace Engine {
class GameObject;
class Text;
} // namespace Engine

namespace Cobaltine {
class PopupManager;
}

namespace Cobaltine::Tintwork {

class NotEnoughCurrencyPopup : public Cobaltine::Popup {
public:
    static constexpr const char* DefaultId = "not_enough_currency";

    // --- configuration ---
    Engine::Text* titleText = nullptr;
    Engine::Text* messageText = nullptr;
    Engine::Text* rewardAdButtonText = nullptr;
    Engine::GameObject* rewardAdButton = nullptr;
    Engine::GameObject* buttonsContainer = nullptr;

    void OnShowing(const PopupData& inData) override;
    void OnRewardAdButtonClick();
    const CurrencySettings& Settings() const { return currencySettings; }

    // The usual look: title, message, and a row with a reward button (and a store button, shown
    // when the settings ask for one; this build has no store, so it only closes the popup).
    static NotEnoughCurrencyPopup& Build(Engine::GameObject& parent,
                                         Cobaltine::PopupManager* manager = nullptr,
                                         const std::string& id = DefaultId);
    Engine::GameObject* storeButton = nullptr;

protected:
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void OnRewardAdLoaded();
    void OnRewardAdClosed();
    void OnAdsRemoved();
    void OnRewardGranted(const std::string& rewardId, double rewardAmount);
    bool RewardAdReady() const;

    CurrencySettings currencySettings;
    uint64_t loadedToken = 0, removedToken = 0;
};

} // namespace Cobaltine::Tintwork
