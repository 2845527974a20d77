/*
 * Puts a reward button into the coins pill and keeps the pill's layout in step with it. Build
 * creates the objects and gives the same button to the RewardAdButton, which switches it by ad,
 * and to this component, which switches the slot around it. Showing combines the two switches, and
 * OnUpdate compares the result with the last layout, so Layout runs there only on a change.
 */
#include "ads/ui/CoinsRewardButton.h"

#include "ads/ui/RewardAdButton.h"
#include "ads/ui/RewardAdGrantedPopup.h"
#include "engine/GameObject.h"
#include "engine/gfx/UIImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "ui/theme/Theme.h"
#include "ui/theme/UiFactory.h"

namespace Cobaltine::Tintwork {
using namespace UiFactory;

CoinsRewardButton& CoinsRewardButton::Build(Engine::GameObject& pillObject,
                                            Engine::RectTransform& amountLabel, const std::string& currencyId,
                                            int32_t amountToReward, const std::string& popupTitle,
                                            const std::string& popupMessage) {
    // The slot keeps the two switches apart: on a single object, an ad becoming ready would undo
    // SetOffered(false).
    Engine::GameObject& slot = Layer(pillObject, "reward_ad_slot");
    Engine::Button& button = IconButton(slot, "reward_ad_button", "free_coins", Theme::Colors::Accent(),
                                        Theme::Colors::OnAccent(), {1, 0.5f}, ButtonSize, {-Margin, 0});
    Engine::RectTransform& pillRect = Engine::UIObject::RectOf(pillObject);
    auto& reward = pillObject.AddConfigured<RewardAdButton>([&](RewardAdButton& r) {
        r.currencyId = currencyId;
        r.amountToReward = amountToReward;
        r.uiContainer = &button.Object();
        r.button = &button;
        r.showRewardGrantedPopup = true;
        r.rewardGrantedPopupId = RewardAdGrantedPopup::DefaultId;
        r.rewardGrantedPopupTitle = popupTitle;
        r.rewardGrantedPopupMessage = popupMessage;
    });
    // Hidden until the reward button's set-up finds a reward ad ready.
    button.Object().SetActive(false);
    return pillObject.AddConfigured<CoinsRewardButton>([&](CoinsRewardButton& c) {
        c.pill = &pillRect;
        c.amount = &amountLabel;
        c.slot = &slot;
        c.container = &button.Object();
        c.reward = &reward;
        // Read before any Layout has grown the pill, since these are the sizes Layout goes back
        // to.
        c.pillWidth = pillRect.SizeDelta().x;
        c.amountRight = amountLabel.OffsetMax().x;
    });
}

void CoinsRewardButton::SetOffered(bool offered) {
    if (slot)
        slot->SetActive(offered);
    // Laid out at once, without waiting for the next OnUpdate.
    Layout(Showing());
}

bool CoinsRewardButton::Offered() const {
    return slot && slot->ActiveSelf();
}

bool CoinsRewardButton::Showing() const {
    // The container's own flag can stay on under a hidden slot, so both are tested.
    return Offered() && container && container->ActiveSelf();
}

void CoinsRewardButton::OnUpdate() {
    // The reward button shows and hides its container on the ads manager's and the currencies'
    // events; the pill follows in the same frame, before it is drawn.
    if (Showing() != laidOutShowing)
        Layout(Showing());
}

void CoinsRewardButton::Layout(bool showing) {
    laidOutShowing = showing;
    if (!pill || !amount)
        return;
    // Worked out from the stored sizes, so repeated calls do not add up. With Grow at 78, a pill
    // of 240 becomes 318 and a right offset of -20 becomes -98; the amount keeps its 220 units.
    pill->SetSizeDelta({pillWidth + (showing ? Grow : 0), pill->SizeDelta().y});
    amount->SetOffsetMax({amountRight - (showing ? Grow : 0), amount->OffsetMax().y});
}

} // namespace Cobaltine::Tintwork
