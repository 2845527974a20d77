#pragma once
// Shows one currency's amount as text: the amount in decimal, or zeroString at 0 when
// displayZeroString is set. Before its first frame it takes the amount and follows the currency
// manager's change notifications for its currency. The text is held here and announced through
// OnTextChanged, so a text label on the same object can show it.
#include "common/Callback.h"
#include "engine/Component.h"

#include <string>

namespace Cobaltine::Tintwork {

class CurrencyManager;

class CurrencyText : public Engine::Component {
public:
    CurrencyText() = default;
    CurrencyText(std::string currencyId, bool displayZeroString = false, std::string zeroString = {});

    // --- configuration ---
    std::string currencyId;
    bool displayZeroString = false;
    std::string zeroString;

    const std::string& Text() const { return text; }
    Callback<const std::string&>& OnTextChanged() { return onTextChanged; }

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void ShowAmount();

    std::string text;
    Callback<const std::string&> onTextChanged;
    CurrencyManager* manager = nullptr; // the manager subscribed to; it outlives this label in play
    Callback<const std::string&>::Token subscription = 0;
};

} // namespace Cobaltine::Tintwork
