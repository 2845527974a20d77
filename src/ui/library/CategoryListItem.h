#pragma once
// A category tab of the library: its title and an underline shown while it is selected. Pooled by
// the library screen; Index() is the tab's position (0 = "All").
#include "common/Types.h"
#include "ui/lists/ClickableListItem.h"

#include <string>

namespace Engine {
class GameObject;
class Text;
class UIImage;
} // namespace Engine

namespace Cobaltine::Tintwork {

class CategoryListItem : public ClickableListItem<int> {
public:
    // --- configuration (set by Build) ---
    Engine::Text* categoryText = nullptr;
    Engine::UIImage* underlineObject = nullptr;
    RgbaColor normalColor = RgbaColor::White();
    RgbaColor selectedColor = RgbaColor::White();

    static Engine::GameObject& Build(Engine::GameObject& parent);

    // Sets the title and sizes the tab to it.
    void Setup(const std::string& displayText);
    void SetSelected(bool selected);
    bool IsSelected() const { return selected; }

private:
    bool selected = false;
};

} // namespace Cobaltine::Tintwork
