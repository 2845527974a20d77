#include "ads/ui/RewardedUnlock.h"

#include "ads/MobileAdsManager.h"
#include "common/Log.h"
#include "game/GameManager.h"

#include <memory>
#include <string>

namespace Cobaltine::Tintwork {

void RewardedUnlock::UnlockWithAd(GameManager& game, LevelData& level) {
    LogInfo("Unlock by Ads");
    MobileAdsManager* ads = MobileAdsManager::HasInstance() ? MobileAdsManager::Instance() : nullptr;
    // The level is found again by id when the ad reports back: the ad may outlive this frame's
    // pointers (a scene change), and the game manager may be gone by then.
    const std::string levelId = level.Id();
    auto watched = std::make_shared<bool>(false);
    auto find = [levelId]() -> LevelData* {
        if (!GameManager::Exists())
            return nullptr;
        for (LevelData* l : GameManager::Instance()->AllLevels())
            if (l->Id() == levelId)
                return l;
        return nullptr;
    };
    const bool shown = ads && ads->ShowRewardAd(
                                  [watched, find] {
                                      if (!*watched)
                                          return;
                                      if (LevelData* l = find())
                                          GameManager::Instance()->StartLevel(*l);
                                  },
                                  [watched, find](const std::string&, double) {
                                      if (*watched)
                                          return; // one unlock per ad
                                      *watched = true;
                                      if (LevelData* l = find())
                                          GameManager::Instance()->UnlockLevel(*l);
                                  });
    if (!shown)
        game.StartLevel(level);
}

} // namespace Cobaltine::Tintwork
