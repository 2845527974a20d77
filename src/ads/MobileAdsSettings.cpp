/*
 * Fills a settings object from parsed JSON, one nested block at a time. Load walks the blocks and
 * hands each one present to its reader, which copies members through Read and ReadEnum. An absent
 * key leaves the field as it was. Bad input ends the load in two ways: a false return for a wrong
 * block form or enumeration value, an exception for other wrong types.
 */
#include "ads/MobileAdsSettings.h"

namespace Cobaltine {

const std::array<std::string, 3> MobileAdsSettings::NetworkIds = {DisabledNetworkId, AdMobNetworkId,
                                                                  VideoAdsNetworkId};

namespace {
using Json = nlohmann::ordered_json;

// Enumerations are written as their integer values. A value outside the enumeration's range is a
// wrong form (it would name no banner size or position).
template <class E> bool ReadEnum(const Json& json, const char* key, E& out, int count) {
    // On a non-object, contains is false too, so the field stays unchanged and the read succeeds.
    if (!json.contains(key))
        return true;
    const Json& v = json.at(key);
    // A float such as 2.0 is refused as well, even though its value is whole.
    if (!v.is_number_integer())
        return false;
    const auto i = v.get<int64_t>();
    // Valid values are 0 to count - 1: with count 5, 4 is stored and 5 is refused. The check comes
    // before the cast, so out changes only on success.
    if (i < 0 || i >= count)
        return false;
    out = static_cast<E>(i);
    return true;
}

template <class T> void Read(const Json& json, const char* key, T& out) {
    if (json.contains(key))
        out = json.at(key).get<T>(); // a wrong type throws a type error: the asset is refused
}

// Tells absent from malformed: a missing key gives true with out null, a non-object (null
// included) gives false. On success out points into json, so it must not outlive the document.
bool ReadObject(const Json& json, const char* key, const Json*& out) {
    out = nullptr;
    if (!json.contains(key))
        return true;
    if (!json.at(key).is_object())
        return false;
    out = &json.at(key);
    return true;
}

// Network ids are taken unchecked, so the result is always true; only a wrong type stops it, by
// throwing.
bool ReadPlatform(const Json& json, MobileAdsSettings::PlatformSettings& p) {
    Read(json, "bannerNetworkId", p.bannerNetworkId);
    Read(json, "interstitialNetworkId", p.interstitialNetworkId);
    Read(json, "rewardNetworkId", p.rewardNetworkId);
    return true;
}

bool ReadAdMob(const Json& json, MobileAdsSettings::AdMobConfig::Config& c) {
    Read(json, "appId", c.appId);
    Read(json, "bannerUnitId", c.bannerUnitId);
    Read(json, "interstitialUnitId", c.interstitialUnitId);
    Read(json, "rewardUnitId", c.rewardUnitId);
    Read(json, "showBannerOnStart", c.showBannerOnStart);
    Read(json, "deviceTestIds", c.deviceTestIds);
    // The position is read only if the size was accepted.
    return ReadEnum(json, "bannerSize", c.bannerSize, 5) &&
           ReadEnum(json, "bannerPosition", c.bannerPosition, 6);
}

bool ReadVideo(const Json& json, MobileAdsSettings::VideoAdsConfig::Config& c) {
    Read(json, "gameId", c.gameId);
    Read(json, "bannerPlacement", c.bannerPlacement);
    Read(json, "interstitialPlacement", c.interstitialPlacement);
    Read(json, "rewardPlacement", c.rewardPlacement);
    Read(json, "showBannerOnAppStart", c.showBannerOnAppStart);
    return ReadEnum(json, "bannerPosition", c.bannerPosition, 6);
}

} // namespace

// Fields are assigned as they are read, so a false return or an exception leaves the earlier ones
// already changed.
bool MobileAdsSettings::Load(const Json& json) {
    Read(json, "adsEnabled", adsEnabled);
    if (!ReadEnum(json, "consentSetting", consentSetting, 3))
        return false;
    // Reused for each block; ReadObject resets it to null first, so an absent block never sees the
    // previous one.
    const Json* o = nullptr;
    if (!ReadObject(json, "androidSettings", o) || (o && !ReadPlatform(*o, androidSettings)))
        return false;
    if (!ReadObject(json, "iosSettings", o) || (o && !ReadPlatform(*o, iosSettings)))
        return false;
    if (!ReadObject(json, "adMobConfig", o))
        return false;
    if (o) {
        const Json* c = nullptr;
        if (!ReadObject(*o, "androidConfig", c) || (c && !ReadAdMob(*c, adMobConfig.androidConfig)))
            return false;
        if (!ReadObject(*o, "iosConfig", c) || (c && !ReadAdMob(*c, adMobConfig.iosConfig)))
            return false;
        Read(*o, "isChildDirected", adMobConfig.isChildDirected);
    }
    if (!ReadObject(json, "videoAdsConfig", o))
        return false;
    if (o) {
        const Json* c = nullptr;
        if (!ReadObject(*o, "androidConfig", c) || (c && !ReadVideo(*c, videoAdsConfig.androidConfig)))
            return false;
        if (!ReadObject(*o, "iosConfig", c) || (c && !ReadVideo(*c, videoAdsConfig.iosConfig)))
            return false;
        Read(*o, "enableTestAds", videoAdsConfig.enableTestAds);
    }
    return true;
}

} // namespace Cobaltine
