/*
 * Keeps a text label in step with one currency: the first frame writes the amount and then
 * subscribes, and each later notification for the same id writes it again. Without a manager
 * nothing is written or subscribed.
 */
#include "game/CurrencyText.h"

#include "common/Format.h"
#include "engine/GameObject.h"
#include "engine/gfx/Text.h"
#include "game/CurrencyManager.h"

namespace Cobaltine::Tintwork {

CurrencyText::CurrencyText(std::string id, bool displayZero, std::string zero)
    : currencyId(std::move(id)), displayZeroString(displayZero), zeroString(std::move(zero)) {}

void CurrencyText::OnFirstFrame() {
    uiText = Object().GetComponent<Engine::Text>();
    manager = CurrencyManager::Instance();
    if (!manager)
        return;
    ShowAmount();
    subscription = manager->OnCurrencyChanged().Add([this](const std::string& changedId) {
        if (changedId == currencyId)
            ShowAmount();
    });
}

void CurrencyText::OnDestroy() {
    // Labels normally live as long as the manager; one that goes first must not stay subscribed.
    if (manager && CurrencyManager::Exists() && CurrencyManager::Instance() == manager)
        manager->OnCurrencyChanged().Remove(subscription);
    manager = nullptr;
}

void CurrencyText::ShowAmount() {
    const int32_t amount = manager->GetAmount(currencyId);
    // The zero string replaces only an exact 0; a negative amount such as -5 is still shown in
    // decimal.
    text = amount == 0 && displayZeroString ? zeroString : ToText(amount);
    if (uiText)
        uiText->SetText(text);
    onTextChanged.Invoke(text);
}

} // namespace Cobaltine::Tintwork
