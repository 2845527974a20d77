/*
 * Checks how the ad settings are read: the first three tests hand a parsed document straight to
 * Load, and the last goes through a file under a temporary resource root and the shared Instance.
 * A kind counts as enabled by its network id alone, and the android block decides. Instance keeps
 * what it read until Unload, so a newly written document is seen only after an Unload. A document
 * that cannot be read leaves empty settings, with ads off, and one error line.
 */
#include "ads/MobileAdsSettings.h"
#include "common/Log.h"
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Cobaltine;
using Json = nlohmann::ordered_json;

TEST(MobileAdsSettings, ReadsEveryBlockOfTheDocument) {
    MobileAdsSettings s;
    ASSERT_TRUE(s.Load(Json::parse(R"({
        "adsEnabled": true, "consentSetting": 1,
        "androidSettings": {"bannerNetworkId": "AdMob", "interstitialNetworkId": "AdMob", "rewardNetworkId": "None"},
        "iosSettings": {"bannerNetworkId": "VideoAds"},
        "adMobConfig": {"isChildDirected": true, "androidConfig": {"showBannerOnStart": true,
            "deviceTestIds": ["dev-a", "dev-b"], "bannerSize": 4, "bannerPosition": 0}},
        "videoAdsConfig": {"enableTestAds": true, "androidConfig": {"bannerPosition": 5, "showBannerOnAppStart": true}}
    })")));
    EXPECT_TRUE(s.adsEnabled);
    // Enums are stored as numbers: consent 1, size 4 (SmartBanner), positions 0 (Top) and 5
    // (BottomRight).
    EXPECT_EQ(s.consentSetting, MobileAdsSettings::ConsentSetting::RequireOnlyInEEA);
    EXPECT_TRUE(s.AreBannerAdsEnabled());
    EXPECT_TRUE(s.AreInterstitialAdsEnabled());
    EXPECT_FALSE(s.AreRewardAdsEnabled());
    EXPECT_EQ(s.SelectedBannerAdNetworkId(), "AdMob");
    EXPECT_EQ(s.iosSettings.bannerNetworkId, "VideoAds"); // read, but the android block rules
    EXPECT_TRUE(s.adMobConfig.isChildDirected);
    EXPECT_TRUE(s.adMobConfig.ShowBannerOnStart());
    EXPECT_EQ(s.adMobConfig.DeviceTestIds(), (std::vector<std::string>{"dev-a", "dev-b"}));
    EXPECT_EQ(s.adMobConfig.GetBannerSize(), MobileAdsSettings::BannerSize::SmartBanner);
    EXPECT_EQ(s.adMobConfig.GetBannerPosition(), BannerPosition::Top);
    EXPECT_EQ(s.videoAdsConfig.GetBannerPosition(), BannerPosition::BottomRight);
    EXPECT_TRUE(s.videoAdsConfig.ShowBannerOnAppStart());
}

TEST(MobileAdsSettings, AllNoneDisablesEveryKind) {
    MobileAdsSettings s;
    ASSERT_TRUE(s.Load(Json::parse(
        R"({"adsEnabled": true, "androidSettings": {"bannerNetworkId": "None", "interstitialNetworkId": "None", "rewardNetworkId": "None"}})")));
    // adsEnabled is true here, so the "None" ids alone switch the kinds off.
    EXPECT_FALSE(s.AreBannerAdsEnabled());
    EXPECT_FALSE(s.AreInterstitialAdsEnabled());
    EXPECT_FALSE(s.AreRewardAdsEnabled());
    EXPECT_EQ(MobileAdsSettings::NetworkIds[0], "None");
    EXPECT_EQ(MobileAdsSettings::NetworkIds[1], "AdMob");
    EXPECT_EQ(MobileAdsSettings::NetworkIds[2], "VideoAds");
}

TEST(MobileAdsSettings, AnUnknownNetworkIdIsKeptForTheManagerToRefuse) {
    MobileAdsSettings s;
    ASSERT_TRUE(s.Load(Json::parse(R"({"androidSettings": {"bannerNetworkId": "AdMop"}})")));
    // Load does not check ids against NetworkIds, and a kind is enabled when its id is not "None",
    // even with adsEnabled absent and so false.
    EXPECT_TRUE(s.AreBannerAdsEnabled());
    EXPECT_EQ(s.SelectedBannerAdNetworkId(), "AdMop");
}

TEST(MobileAdsSettings, WrongFormsMakeAnEmptyAssetWithAnErrorLine) {
    const auto dir = std::filesystem::temp_directory_path() / "tw-ads-settings-test";
    std::filesystem::create_directories(dir / "settings");
    Engine::Resources::SetRoot(dir.string());
    // The last three start with a valid adsEnabled of true, so finding it false afterwards shows
    // that a half-read document is thrown away whole.
    struct Case {
        const char* document;
        const char* why;
    } cases[] = {
        {"not json", "is not a JSON object"},
        {"[1, 2]", "is not a JSON object"},
        {R"({"adsEnabled": "yes"})", "could not be read"},
        {R"({"adsEnabled": true, "androidSettings": []})", "could not be read"},
        {R"({"adsEnabled": true, "adMobConfig": {"androidConfig": {"bannerSize": 9}}})", "could not be read"},
        {R"({"adsEnabled": true, "consentSetting": -1})", "could not be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Instance reads it.
        std::ofstream(dir / "settings" / "MobileAdsSettings.json") << c.document;
        MobileAdsSettings::Unload();
        LogCapture log;
        const MobileAdsSettings& s = MobileAdsSettings::Instance();
        EXPECT_FALSE(s.adsEnabled);
        EXPECT_FALSE(s.AreBannerAdsEnabled());
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_NE(log.Texts(LogLevel::Error)[0].find(c.why), std::string::npos);
    }
    // A missing file is milder than a bad one: a warning instead of an error, with the same empty
    // settings.
    std::filesystem::remove(dir / "settings" / "MobileAdsSettings.json");
    MobileAdsSettings::Unload();
    LogCapture log;
    EXPECT_FALSE(MobileAdsSettings::Instance().adsEnabled);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "[SingletonSettingsAsset] No settings resource settings/MobileAdsSettings.json, using "
                     "an empty MobileAdsSettings"));
    // Drops the cached settings so that a later test does not inherit them.
    MobileAdsSettings::Unload();
    std::filesystem::remove_all(dir);
}
