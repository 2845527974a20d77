/*
 * Fills the popup from the currency's settings at each showing and runs its reward offer.
 * OnShowing copies the settings, sets the texts and decides whether the offer is on; if so it
 * subscribes to the ads manager, whose events then switch the button. A click either plays the
 * loaded ad or asks for one, and the grant pays out from the copied settings. Tokens of the
 * subscriptions are kept so that Unsubscribe can take them back.
 */
#include "ads/ui/NotEnoughCurrencyPopup.h"

#include "ads/MobileAdsManager.h"
#include "ads/ui/AdsPopupLook.h"
#include "engine/GameObject.h"
#include "engine/gfx/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "game/CurrencyManager.h"
#include "ui/popups/PopupManager.h"

#include <any>

namespace Cobaltine::Tintwork {
namespace {
// Lets the popup work with parts that were not configured: a null object is skipped.
void SetActive(Engine::GameObject* o, bool active) {
    if (o)
        o->SetActive(active);
}
} // namespace

bool NotEnoughCurrencyPopup::RewardAdReady() const {
    MobileAdsManager* ads = MobileAdsManager::HasInstance() ? MobileAdsManager::Instance() : nullptr;
    return ads && ads->RewardAdHandler() && ads->RewardAdState() == MobileAdsManager::AdState::Loaded;
}

void NotEnoughCurrencyPopup::OnShowing(const PopupData& inData) {
    // The pointer form of any_cast gives null for a value of another type, so wrong data, like no
    // data, leads to default settings instead of an exception. Resetting them keeps an earlier
    // currency's reward out of this showing.
    if (const auto* s = inData.empty() ? nullptr : std::any_cast<CurrencySettings>(&inData.front()))
        currencySettings = *s;
    else
        currencySettings = {};
    if (titleText)
        titleText->SetText(currencySettings.popupTitleText);
    if (messageText)
        messageText->SetText(currencySettings.popupMessageText);
    if (rewardAdButtonText)
        rewardAdButtonText->SetText(currencySettings.rewardButtonText);
    MobileAdsManager* ads = MobileAdsManager::HasInstance() ? MobileAdsManager::Instance() : nullptr;
    // The offer being on is not the same as an ad being ready. While the ad is still loading, the
    // row is shown with its reward button hidden, and OnRewardAdLoaded brings the button in.
    const bool rewardOn = currencySettings.popupHasRewardAdButton && ads && ads->AreRewardAdsEnabled();
    SetActive(buttonsContainer, currencySettings.popupHasStoreButton || rewardOn);
    SetActive(storeButton, currencySettings.popupHasStoreButton);
    if (rewardOn) {
        SetActive(rewardAdButton, RewardAdReady());
        Subscribe();
    } else {
        SetActive(rewardAdButton, false);
        Unsubscribe();
    }
}

void NotEnoughCurrencyPopup::Subscribe() {
    Unsubscribe(); // one subscription per showing, never two
    MobileAdsManager* ads = MobileAdsManager::Instance();
    if (!ads)
        return;
    // The handlers hold a bare pointer to this popup, which is why OnDestroy has to unsubscribe.
    loadedToken = ads->OnRewardAdLoaded.Add([this] { OnRewardAdLoaded(); });
    removedToken = ads->OnAdsRemoved.Add([this] { OnAdsRemoved(); });
}

void NotEnoughCurrencyPopup::Unsubscribe() {
    MobileAdsManager* ads = MobileAdsManager::HasInstance() ? MobileAdsManager::Instance() : nullptr;
    if (ads) {
        ads->OnRewardAdLoaded.Remove(loadedToken);
        ads->OnAdsRemoved.Remove(removedToken);
    }
    // Back to 0, so a later call does not pass an old token again. Unsubscribe also runs when
    // nothing was added, from OnShowing, Subscribe and OnDestroy.
    loadedToken = removedToken = 0;
}

void NotEnoughCurrencyPopup::OnDestroy() {
    Unsubscribe();
    Popup::OnDestroy();
}

void NotEnoughCurrencyPopup::OnRewardAdButtonClick() {
    MobileAdsManager* ads = MobileAdsManager::Instance();
    if (!ads)
        return;
    auto closed = [this] { OnRewardAdClosed(); };
    // The grant can come after the popup has hidden, so it relies on the settings kept since
    // OnShowing.
    auto granted = [this](const std::string& id, double amount) { OnRewardGranted(id, amount); };
    if (RewardAdReady()) {
        ads->ShowRewardAd(closed, granted);
        Hide(false);
    } else {
        // Hidden before the request: if the ad loaded within that call, hiding afterwards would
        // undo what OnRewardAdLoaded had just shown.
        SetActive(rewardAdButton, false);
        ads->ShowRewardAd(closed, granted); // starts loading one; the popup stays open
    }
}

void NotEnoughCurrencyPopup::OnRewardAdLoaded() {
    SetActive(rewardAdButton, true);
}

// The ad has been used up, so the button waits for the next loaded event.
void NotEnoughCurrencyPopup::OnRewardAdClosed() {
    SetActive(rewardAdButton, false);
}

void NotEnoughCurrencyPopup::OnAdsRemoved() {
    // Only the loaded subscription ends here, so a late ad cannot bring the button back; the one
    // for the event now being raised stays until Unsubscribe.
    if (MobileAdsManager::HasInstance())
        MobileAdsManager::Instance()->OnRewardAdLoaded.Remove(loadedToken);
    loadedToken = 0;
    SetActive(rewardAdButton, false);
}

void NotEnoughCurrencyPopup::OnRewardGranted(const std::string&, double) {
    // With rewardAmount at 50, an ad that reports 10 still gives 50. The currency is given whether
    // or not a granted popup follows.
    if (CurrencyManager* currencies = CurrencyManager::Exists() ? CurrencyManager::Instance() : nullptr)
        currencies->Give(currencySettings.rewardCurrencyId, currencySettings.rewardAmount);
    if (currencySettings.showRewardAdGrantedPopup && PopupManager::Exists())
        PopupManager::Instance()->Show(currencySettings.rewardAdGrantedPopupId,
                                       {std::string(currencySettings.rewardAdGrantedPopupTitle),
                                        std::string(currencySettings.rewardAdGrantedPopupMessage)});
}

NotEnoughCurrencyPopup& NotEnoughCurrencyPopup::Build(Engine::GameObject& parent,
                                                      Cobaltine::PopupManager* manager,
                                                      const std::string& id) {
    using namespace AdsPopupLook;
    Engine::GameObject& root = Root(parent, "not_enough_currency_popup");
    Engine::GameObject& panel = PanelOf(root, 900, 760);
    Engine::Text& title =
        TextIn(panel, "title", {0, 1}, {1, 1}, {60, -170}, {-60, -50}, Theme::TextHeading, Ink);
    // In a panel 760 high, the insets of 340 below and 180 above leave the message 240 units.
    Engine::Text& message =
        TextIn(panel, "message", {0, 0}, {1, 1}, {70, 340}, {-70, -180}, Theme::TextBody, Body);
    Engine::GameObject& row = Engine::UIObject::Create("buttons", panel);
    Stretch(row, {0, 0}, {1, 0}, {0, 190}, {0, 310});
    Engine::Text* rewardCaption = nullptr;
    // The caption starts empty; OnShowing fills it from the settings through rewardCaption.
    Engine::Button& reward = Pill(row, "reward_ad_button", 0, 700, Reward, "", &rewardCaption);
    Engine::GameObject& closeRow = Engine::UIObject::Create("close_row", panel);
    Stretch(closeRow, {0, 0}, {1, 0}, {0, 50}, {0, 170});
    Engine::Button& close = Pill(closeRow, "close_button", 0, 380, Quiet, "Not now");
    auto& popup = root.AddConfigured<NotEnoughCurrencyPopup>([&](NotEnoughCurrencyPopup& p) {
        p.titleText = &title;
        p.messageText = &message;
        p.rewardAdButtonText = rewardCaption;
        p.rewardAdButton = &reward.Object();
        p.buttonsContainer = &row;
        p.animType = AnimType::Zoom;
        p.animContainer = panel.GetComponent<Engine::RectTransform>();
    });
    reward.OnClick().Add([&popup] { popup.OnRewardAdButtonClick(); });
    close.OnClick().Add([&popup] { popup.Hide(true); });
    if (manager)
        manager->AddPopup(id, popup);
    return popup;
}

} // namespace Cobaltine::Tintwork
