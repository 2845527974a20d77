/*
 * Shows or hides a UI container according to ad state and currency balance, and turns a click into
 * a reward ad and then a currency grant. OnFirstFrame subscribes to the ads manager, the currency
 * manager and the button, whose events lead to UpdateUI, OnAdsRemoved and OnClicked. Unsubscribe
 * hands the stored tokens back when ads are removed or the component is destroyed.
 */
#include "ads/ui/RewardAdButton.h"

#include "ads/MobileAdsManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "game/CurrencyManager.h"
#include "ui/popups/PopupManager.h"

namespace Cobaltine::Tintwork {
namespace {
CurrencyManager* Currencies() {
    return CurrencyManager::Exists() ? CurrencyManager::Instance() : nullptr;
}
} // namespace

bool RewardAdButton::Visible() const {
    return uiContainer && uiContainer->ActiveSelf();
}

void RewardAdButton::OnFirstFrame() {
    if (uiContainer)
        uiContainer->SetActive(false);
    MobileAdsManager* ads = MobileAdsManager::Instance();
    if (!ads || !ads->AreRewardAdsEnabled())
        return; // hidden for good
    // Run once by hand, since an ad may have finished loading before the subscription below
    // exists.
    UpdateUI();
    loadedToken = ads->OnRewardAdLoaded.Add([this] { UpdateUI(); });
    removedToken = ads->OnAdsRemoved.Add([this] { OnAdsRemoved(); });
    if (CurrencyManager* c = Currencies())
        currencyToken = c->OnCurrencyChanged().Add([this](const std::string& id) { OnCurrencyChanged(id); });
    if (!button)
        button = Object().GetComponent<Engine::Button>();
    if (button)
        clickToken = button->OnClick().Add([this] { OnClicked(); });
    subscribed = true;
}

void RewardAdButton::UpdateUI() {
    MobileAdsManager* ads = MobileAdsManager::HasInstance() ? MobileAdsManager::Instance() : nullptr;
    const bool ready =
        ads && ads->RewardAdHandler() && ads->RewardAdState() == MobileAdsManager::AdState::Loaded;
    // Stays true when the currency condition is off. With it on and a threshold of 50, a balance
    // of 50 shows the button and 51 hides it; no currency manager also hides it.
    bool low = true;
    if (showOnlyWhenCurrencyIsLow) {
        CurrencyManager* c = Currencies();
        low = c && c->GetAmount(currencyId) <= currencyShowTheshold;
    }
    if (uiContainer)
        uiContainer->SetActive(ready && low);
}

void RewardAdButton::OnCurrencyChanged(const std::string& changedCurrencyId) {
    if (changedCurrencyId == currencyId)
        UpdateUI();
}

void RewardAdButton::Unsubscribe() {
    if (!subscribed)
        return;
    // Cleared first, so OnDestroy after OnAdsRemoved does not remove the same tokens twice.
    subscribed = false;
    if (MobileAdsManager::HasInstance()) {
        MobileAdsManager::Instance()->OnRewardAdLoaded.Remove(loadedToken);
        MobileAdsManager::Instance()->OnAdsRemoved.Remove(removedToken);
    }
    if (CurrencyManager* c = Currencies())
        c->OnCurrencyChanged().Remove(currencyToken);
    if (button)
        button->OnClick().Remove(clickToken);
}

void RewardAdButton::OnAdsRemoved() {
    Unsubscribe();
    if (uiContainer)
        uiContainer->SetActive(false);
}

void RewardAdButton::OnDestroy() {
    Unsubscribe();
}

void RewardAdButton::OnClicked() {
    if (uiContainer)
        uiContainer->SetActive(false);
    if (MobileAdsManager* ads = MobileAdsManager::Instance())
        ads->ShowRewardAd(nullptr,
                          [this](const std::string& id, double amount) { OnRewardAdGranted(id, amount); });
}

// The ad's own values are ignored: with amountToReward 25, an ad reporting 10 still gives 25.
void RewardAdButton::OnRewardAdGranted(const std::string&, double) {
    if (CurrencyManager* c = Currencies())
        c->Give(currencyId, amountToReward);
    // Order matters: RewardAdGrantedPopup reads the title at 0 and the message at 1.
    if (showRewardGrantedPopup && PopupManager::Exists())
        PopupManager::Instance()->Show(rewardGrantedPopupId, {std::string(rewardGrantedPopupTitle),
                                                              std::string(rewardGrantedPopupMessage)});
}

} // namespace Cobaltine::Tintwork
