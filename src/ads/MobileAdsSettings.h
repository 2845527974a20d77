#pragma once
// The ads settings asset, packaged as "settings/MobileAdsSettings.json": whether ads are on, which
// network serves each kind of advertisement, how consent is handled and how the first network's
// banner looks. Member names in the document are the field names below; a missing member keeps its
// default, a member of the wrong type makes the whole asset empty (SingletonSettingsAsset).
//
// Network ids are free strings: "None" disables a kind, "AdMob" is the first network, "VideoAds"
// the second; any other id is kept as written and refused with a log line when the ads manager
// creates its handlers, so a typo costs that kind its ads and nothing else.
//
// The desktop build reads the android blocks, as the phone build does: one configuration, one
// behaviour.
#include "ads/AdTypes.h"
#include "common/components/SingletonSettingsAsset.h"

#include <array>
#include <string>
#include <vector>

namespace Cobaltine {

class MobileAdsSettings : public SingletonSettingsAsset<MobileAdsSettings> {
public:
    using BannerPosition = Cobaltine::BannerPosition;
    enum class ConsentSetting { NotRequired = 0, RequireOnlyInEEA = 1, RequireAll = 2 };
    enum class BannerSize {
        Banner = 0,
        MediumRectangle = 1,
        IABBanner = 2,
        Leaderboard = 3,
        SmartBanner = 4
    };

    static constexpr const char* DisabledNetworkId = "None";
    static constexpr const char* AdMobNetworkId = "AdMob";
    static constexpr const char* VideoAdsNetworkId = "VideoAds";
    static const std::array<std::string, 3> NetworkIds;

    struct PlatformSettings {
        std::string bannerNetworkId = DisabledNetworkId;
        std::string interstitialNetworkId = DisabledNetworkId;
        std::string rewardNetworkId = DisabledNetworkId;
    };

    struct AdMobConfig {
        struct Config {
            std::string appId, bannerUnitId, interstitialUnitId, rewardUnitId; // unused: ids are remote
            bool showBannerOnStart = false;
            std::vector<std::string> deviceTestIds;
            BannerSize bannerSize = BannerSize::Banner;
            BannerPosition bannerPosition = BannerPosition::Bottom;
        };
        Config androidConfig, iosConfig;
        bool isChildDirected = false;

        bool ShowBannerOnStart() const { return androidConfig.showBannerOnStart; }
        BannerSize GetBannerSize() const { return androidConfig.bannerSize; }
        BannerPosition GetBannerPosition() const { return androidConfig.bannerPosition; }
        const std::vector<std::string>& DeviceTestIds() const { return androidConfig.deviceTestIds; }
    };

    struct VideoAdsConfig {
        struct Config {
            std::string gameId, bannerPlacement, interstitialPlacement, rewardPlacement;
            bool showBannerOnAppStart = false;
            BannerPosition bannerPosition = BannerPosition::Bottom;
        };
        Config androidConfig, iosConfig;
        bool enableTestAds = false;

        bool ShowBannerOnAppStart() const { return androidConfig.showBannerOnAppStart; }
        BannerPosition GetBannerPosition() const { return androidConfig.bannerPosition; }
    };

    bool adsEnabled = false;
    ConsentSetting consentSetting = ConsentSetting::NotRequired;
    PlatformSettings androidSettings, iosSettings;
    AdMobConfig adMobConfig;
    VideoAdsConfig videoAdsConfig;

    MobileAdsSettings() = default;

    const PlatformSettings& CurrentPlatformSettings() const { return androidSettings; }
    bool AreBannerAdsEnabled() const { return SelectedBannerAdNetworkId() != DisabledNetworkId; }
    bool AreInterstitialAdsEnabled() const { return SelectedInterstitialAdNetworkId() != DisabledNetworkId; }
    bool AreRewardAdsEnabled() const { return SelectedRewardAdNetworkId() != DisabledNetworkId; }
    const std::string& SelectedBannerAdNetworkId() const { return CurrentPlatformSettings().bannerNetworkId; }
    const std::string& SelectedInterstitialAdNetworkId() const {
        return CurrentPlatformSettings().interstitialNetworkId;
    }
    const std::string& SelectedRewardAdNetworkId() const { return CurrentPlatformSettings().rewardNetworkId; }

    // Reads the document's members into this asset (also used by tests to configure one directly).
    bool Load(const nlohmann::ordered_json& json) override;
};

} // namespace Cobaltine
