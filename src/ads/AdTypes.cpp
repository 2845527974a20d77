/*
 * Turns the shared advertising enums into fixed text for log lines; the strings are literals, so
 * callers may keep the pointers.
 */
#include "ads/AdTypes.h"

namespace Cobaltine {

const char* NameOf(ConsentType value) {
    switch (value) {
    case ConsentType::Unknown:
        return "Unknown";
    case ConsentType::Personalized:
        return "Personalized";
    case ConsentType::NonPersonalized:
        return "NonPersonalized";
    }
    // A value outside the enumerators, such as a cast 7, reads as "Unknown".
    return "Unknown";
}

const char* NameOf(UserLocation value) {
    switch (value) {
    case UserLocation::Unknown:
        return "Unknown";
    case UserLocation::InEEA:
        return "InEEA";
    case UserLocation::NotInEEA:
        return "NotInEEA";
    }
    return "Unknown";
}

const char* NameOf(BannerPosition value) {
    switch (value) {
    case BannerPosition::Top:
        return "Top";
    case BannerPosition::TopLeft:
        return "TopLeft";
    case BannerPosition::TopRight:
        return "TopRight";
    case BannerPosition::Bottom:
        return "Bottom";
    case BannerPosition::BottomLeft:
        return "BottomLeft";
    case BannerPosition::BottomRight:
        return "BottomRight";
    }
    // The fallback is Bottom, the same position MobileAdsManager::GetBannerPosition reports when
    // there is no banner handler.
    return "Bottom";
}

} // namespace Cobaltine
