#pragma once
// The holder of the ad ids fetched at boot. The first holder created becomes the instance and
// survives scene loads; a later one (the boot scene loaded again) destroys its whole object, and
// a new download writes into the first holder.
//
// Outside the game's namespaces, as the boot scene is: it is the app's, not the framework's.
#include "engine/Scene.h"

#include <optional>
#include <string>

class remoteAds : public Engine::Component {
public:
    // The registered holder, or null. Main thread.
    static remoteAds* instance;

    // The first network's app id and unit ids, from the remote document. None until a document
    // that holds the key arrives.
    std::optional<std::string> admobId, admobbannerId, admobInterId, admobReward;
    // The second network's game id and placements: configuration.
    std::string videoid, videointer, videoreward, videobanner;
    // Ids of two further networks; configured, unused.
    std::string otherNetworkAppId, otherNetworkBanner, otherNetworkInter, otherNetworkReward;
    std::string thirdNetworkAppId, thirdNetworkBanner, thirdNetworkInter, thirdNetworkReward;

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
