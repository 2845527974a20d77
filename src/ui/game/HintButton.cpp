/*
 * Recomputes the counter's text from the currency manager on the first frame and again at each
 * currency notification, until OnDestroy removes the subscription through its token, where 0 means
 * none.
 */
#include "ui/game/HintButton.h"

#include "engine/gfx/Text.h"
#include "game/CurrencyManager.h"

namespace Cobaltine::Tintwork {

void HintButton::OnFirstFrame() {
    UpdateUI();
    if (CurrencyManager::Exists())
        subscription =
            CurrencyManager::Instance()->OnCurrencyChanged().Add([this](const std::string&) { UpdateUI(); });
}

void HintButton::OnDestroy() {
    if (subscription && CurrencyManager::Exists())
        CurrencyManager::Instance()->OnCurrencyChanged().Remove(subscription);
    subscription = 0;
}

void HintButton::UpdateUI() {
    if (!hintAmountText)
        return;
    // The amount is asked for only when the id is listed, and a match implies a manager, so the
    // pointer is not null there.
    CurrencyManager* currencies = CurrencyManager::Exists() ? CurrencyManager::Instance() : nullptr;
    bool exists = false;
    if (currencies)
        for (const CurrencyInfo& info : currencies->CurrencyInfos())
            exists = exists || info.id == "hints";
    hintAmountText->SetText(exists ? std::to_string(currencies->GetAmount("hints")) : "0");
}

} // namespace Cobaltine::Tintwork
