#pragma once
// The types every advertising class shares: the consent answer, the user's location for consent,
// the banner position, and the two event kinds. MobileAdsManager and MobileAdsSettings re-declare
// them under their own names (MobileAdsManager::ConsentType, MobileAdsSettings::BannerPosition);
// the values are the saved and configured integers and never change.
#include "common/Callback.h"

#include <string>

namespace Cobaltine {

enum class ConsentType { Unknown = 0, Personalized = 1, NonPersonalized = 2 };
enum class UserLocation { Unknown = 0, InEEA = 1, NotInEEA = 2 };
enum class BannerPosition { Top = 0, TopLeft = 1, TopRight = 2, Bottom = 3, BottomLeft = 4, BottomRight = 5 };

// Events hold multicast lists; invoking an empty event does nothing. Main thread only.
using AdEvent = Callback<>;
using RewardAdGrantedEvent = Callback<const std::string& /*rewardId*/, double /*rewardAmount*/>;
// A single callback handed to a show request (none when empty).
using AdCallback = std::function<void()>;
using RewardAdGrantedCallback = std::function<void(const std::string&, double)>;

// The enumerator's name as logged ("Unknown", "Personalized", ...).
const char* NameOf(ConsentType value);
const char* NameOf(UserLocation value);
const char* NameOf(BannerPosition value);

} // namespace Cobaltine
