#pragma once
// The popup "import_picture": one of the player's pictures on its way to becoming a level. It
// shows one stage at a time, and the controller (MyPictures) moves it from stage to stage:
//
//   Working  the picture's name, a progress bar following the compile, and "Cancel"
//   Preview  a photo as the level will look, the colour counts to pick from (12, 24, 36), and
//            "Cancel" / "Use this picture"
//   Refused  why the file cannot be imported (the importer's sentence), and "OK"
//   Done     the picture is in My Pictures: "Close" / "Colour it now"
//
// Buttons that end the import close the popup: "Cancel" and the back key as cancelled, "OK" and
// "Close" with the action "close", "Colour it now" with "open"; the opener's closed handler acts
// on them. "Use this picture" and a colour count stay in the popup and call the hooks.
//
// The preview texture is owned here (made from the prepared picture's image, freed on the next
// preview and when the popup goes). Sizes are canvas units. Main thread only.
#include "engine/Image.h"
#include "ui/popups/Popup.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Text;
class Texture;
class UIImage;
} // namespace Engine

namespace Cobaltine::Tintwork {

class ImportPopup : public Popup {
public:
    static constexpr const char* PopupId = "import_picture";
    static constexpr const char* OpenAction = "open";
    static constexpr const char* CloseAction = "close";
    static constexpr int ColorChoices[] = {12, 24, 36};
    enum class Stage { Working, Preview, Refused, Done };

    // --- hooks (set by the controller) ---
    std::function<void()> onAccept;           // "Use this picture"
    std::function<void(int colors)> onColors; // a colour count was picked in the preview

    // --- configuration (set by Build) ---
    Engine::Text* titleText = nullptr;
    Engine::Text* statusText = nullptr;
    Engine::Text* messageText = nullptr;
    Engine::RectTransform* progressFill = nullptr; // anchored 0 .. fraction of the bar
    Engine::GameObject* progressBar = nullptr;
    Engine::GameObject* previewFrame = nullptr;
    Engine::RectTransform* fitFrame = nullptr; // holds the panel; scaled so the panel fits the screen
    Engine::UIImage* previewImage = nullptr;
    Engine::GameObject* colorsRow = nullptr;
    Engine::Button* colorButtons[3] = {};
    Engine::GameObject* cancelButton = nullptr;
    Engine::GameObject* acceptButton = nullptr;
    Engine::GameObject* okButton = nullptr;
    Engine::GameObject* closeButton = nullptr;
    Engine::GameObject* openButton = nullptr;
    float frameSize = 540;

    // The popup stretched over parent (the popup canvas), registered by the caller.
    static ImportPopup& Build(Engine::GameObject& parent);

    void ShowWorking(const std::string& pictureName);
    void SetProgress(float fraction);
    void ShowPreview(const Engine::Image& preview, int colors);
    void ShowRefused(const std::string& pictureName, const std::string& message);
    void ShowDone(const std::string& pictureName);

    Stage GetStage() const { return stage; }
    float ShownProgress() const { return shownProgress; }
    int PreviewColors() const { return previewColors; }

    // The room kept clear above and below the panel on a short screen (canvas units): a banner ad
    // at the bottom edge never covers the buttons.
    static constexpr float ScreenMargin = 120;

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void ShowOnly(Stage next);

    Stage stage = Stage::Working;
    float shownProgress = 0;
    int previewColors = 0;
    std::unique_ptr<Engine::Texture> previewTexture;
};

} // namespace Cobaltine::Tintwork
