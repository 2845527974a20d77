#pragma once
// The select-level popup's "unlockAds" action: a reward advertisement unlocks the picture.
//
// The player watches the ad: the level is unlocked for good (no coins spent) and starts when the
// ad closes. The player closes the ad early: nothing is unlocked and nothing starts. No ad can be
// shown (none loaded, ads off or removed): the level starts at once, still locked, so a player
// without ads is never stuck (the next selection offers the unlock again). "Unlock by Ads" is
// logged either way. Main thread.
namespace Cobaltine::Tintwork {

class GameManager;
class LevelData;

struct RewardedUnlock {
    static void UnlockWithAd(GameManager& game, LevelData& level);
};

} // namespace Cobaltine::Tintwork
