#pragma once
// Free coins for a reward ad, where the player looks for coins: a round button at the right end of
// the top bar's coins pill, shown (by its RewardAdButton) only while a reward ad is ready. While it
// shows, the pill grows to the left by the button's width, so the amount keeps its room and the
// button covers nothing; while it is hidden the pill has its own size. SetOffered(false) hides the
// button whatever the ad (screens where an ad offer is out of place, such as play), without
// touching the RewardAdButton's subscriptions.
//
// The component sits on the pill (always active, so the RewardAdButton set-up runs from the scene's
// first frame); the button is under a slot object that SetOffered shows and hides. Main thread only.
#include "engine/Component.h"

#include <cstdint>
#include <string>

namespace Engine {
class Button;
class GameObject;
class RectTransform;
} // namespace Engine

namespace Cobaltine::Tintwork {

class RewardAdButton;

class CoinsRewardButton : public Engine::Component {
public:
    static constexpr float ButtonSize = 68; // canvas units
    static constexpr float Margin = 10;     // between the button and the pill's right end
    static constexpr float Grow = ButtonSize + Margin;

    // --- configuration (set by Build) ---
    Engine::RectTransform* pill = nullptr;   // the coins pill; its width follows the button
    Engine::RectTransform* amount = nullptr; // the amount label, stretched over the pill
    Engine::GameObject* slot = nullptr;      // shown where the offer is in place
    Engine::GameObject* container = nullptr; // the button itself: RewardAdButton's uiContainer
    RewardAdButton* reward = nullptr;
    float pillWidth = 0;   // the pill's width without the button
    float amountRight = 0; // the amount's right offset without the button

    // Adds the button to the pill, giving amountToReward of currencyId per watched ad and the
    // reward-granted popup with title and message.
    static CoinsRewardButton& Build(Engine::GameObject& pillObject, Engine::RectTransform& amountLabel,
                                    const std::string& currencyId, int32_t amountToReward,
                                    const std::string& popupTitle, const std::string& popupMessage);

    void SetOffered(bool offered);
    bool Offered() const;
    // The button shows: offered here and a reward ad is ready.
    bool Showing() const;

protected:
    void OnUpdate() override;

private:
    void Layout(bool showing);
    bool laidOutShowing = false;
};

} // namespace Cobaltine::Tintwork
