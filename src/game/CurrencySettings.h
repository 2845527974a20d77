#pragma once
// One currency's popup and reward settings (CurrencyManager::Settings): what a failed spend offers
// and what a watched reward advertisement gives. Configuration; every string defaults to empty.
#include <cstdint>
#include <string>

namespace Cobaltine::Tintwork {

struct CurrencySettings {
    bool showNotEnoughCurrencyPopup = false;
    std::string notEnoughCurrencyPopupId;
    std::string popupTitleText;
    std::string popupMessageText;
    bool popupHasStoreButton = false;
    bool popupHasRewardAdButton = false;
    std::string rewardButtonText;
    std::string rewardCurrencyId;
    int32_t rewardAmount = 0;
    bool showRewardAdGrantedPopup = false;
    std::string rewardAdGrantedPopupId;
    std::string rewardAdGrantedPopupTitle;
    std::string rewardAdGrantedPopupMessage;
};

} // namespace Cobaltine::Tintwork
