#pragma once
// Shows one currency's amount in the text label on its object (uiText, found before the first
// frame): the amount in decimal, or zeroString at 0 when displayZeroString is set. Before its first
// frame it shows the amount and follows the currency manager's change notifications for its
// currency. The text is also held here and announced through OnTextChanged.
#include "common/Callback.h"
#include "engine/Component.h"

#include <string>

namespace Engine {
class Text;
}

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
    // The label on the same object that shows the amount; none when the object has no label.
    Engine::Text* UiText() const { return uiText; }
    Callback<const std::string&>& OnTextChanged() { return onTextChanged; }

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void ShowAmount();

    std::string text;
    Engine::Text* uiText = nullptr; // observer: a component of the same object
    Callback<const std::string&> onTextChanged;
    CurrencyManager* manager = nullptr; // the manager subscribed to; it outlives this label in play
    Callback<const std::string&>::Token subscription = 0;
};

} // namespace Cobaltine::Tintwork
