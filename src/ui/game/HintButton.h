#pragma once
// The hint button's counter: shows the current number of hints ("0" when there is no such
// currency) and follows every currency change. The click itself is bound to the game screen.
#include "common/Callback.h"
#include "engine/Component.h"

namespace Engine {
class Text;
}

namespace Cobaltine::Tintwork {

class HintButton : public Engine::Component {
public:
    Engine::Text* hintAmountText = nullptr; // configured

    void UpdateUI();

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    Callback<const std::string&>::Token subscription = 0;
};

} // namespace Cobaltine::Tintwork
