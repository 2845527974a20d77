#pragma once
// A navigation button of the main screen's bottom row: an icon and a label, both in selectedColor
// while its sub-screen is shown and in normalColor otherwise.
#include "common/Types.h"
#include "engine/Component.h"

#include <string>

namespace Engine {
class Button;
class GameObject;
class Text;
class UIImage;
} // namespace Engine

namespace Cobaltine::Tintwork {

class MainScreenSubNavButton : public Engine::Component {
public:
    // --- configuration ---
    Engine::UIImage* buttonIcon = nullptr;
    Engine::Text* buttonText = nullptr;
    RgbaColor normalColor = RgbaColor::White();
    RgbaColor selectedColor = RgbaColor::White();

    // A button with the icon "ui/<icon>.png" above its label, stretched over parent.
    static MainScreenSubNavButton& Build(Engine::GameObject& parent, std::string name,
                                         const std::string& icon, const std::string& label);

    void SetSelected(bool selected);
    Engine::Button* GetButton() const;
};

} // namespace Cobaltine::Tintwork
