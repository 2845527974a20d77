#pragma once
// The game's settings popup (id "settings"): music and sound effects (the sound manager's switches),
// then every player setting of GameSettings, one row each, in a scrolling list between the title and
// the Done button. A switch row has a toggle; a choice row has one pill per option, the chosen one
// filled. Rows follow the settings both ways: a change made elsewhere (a loaded save, a test) moves
// the control without animation, and a control changes its setting at once (saved with the next
// autosave). Main thread only.
#include "game/GameSettings.h"
#include "ui/popups/Popup.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class UIImage;
class Text;
} // namespace Engine

namespace Cobaltine {
class ToggleSlider;
}

namespace Cobaltine::Tintwork {

class GameSettingsPopup : public Popup {
public:
    static constexpr const char* PopupId = "settings";

    // The popup and its tree, stretched over parent (the popup canvas); register it with the manager.
    static GameSettingsPopup& Build(Engine::GameObject& parent);

    // --- configuration (set by Build) ---
    ToggleSlider* musicToggle = nullptr;
    ToggleSlider* soundToggle = nullptr;
    struct ChoicePill {
        Engine::Button* button = nullptr;
        Engine::UIImage* fill = nullptr;
        Engine::Text* label = nullptr;
    };
    struct Row {
        Setting setting = Setting::Count;
        ToggleSlider* toggle = nullptr; // a switch
        std::vector<ChoicePill> pills;  // a choice
    };
    std::vector<Row> rows;

    void OnShowing(const PopupData& inData) override;
    const Row* FindRow(Setting setting) const;

protected:
    void OnDestroy() override;

private:
    void Bind();
    void ShowValue(const Row& row, int value, bool animate);

    bool soundBound = false;
    bool settingsBound = false;
    GameSettings* boundSettings = nullptr;
    uint64_t changedHandler = 0;
};

} // namespace Cobaltine::Tintwork
