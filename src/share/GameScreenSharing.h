#pragma once
// The share and save buttons of the game screen's completion layer and what they do: each button
// captures the finished picture (ScreenshotManager), hands the texture to the ShareManager, then
// destroys it, and tells the player how it went with the screen's notification banner:
//   "Twitter is not installed" / "Instagram is not installed" when the app is missing,
//   "Picture saved to device!" after a save, the "permissions" popup naming "Storage" when the
//   save lacks the permission, and the share manager's message (what failed, where the image is)
//   when the image could not be written or opened.
// ShowButtons shows them exactly when NativePlugin::Exists() (the game screen calls it when it is
// initialised); the handlers are bound to the buttons' clicks when the component is created.
//
// It sits on the game screen's object, configured with the buttons and the screen's notification;
// the handlers are the ones the buttons call. Main thread only.
#include "engine/Component.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Button;
class GameObject;
class Texture;
} // namespace Engine

namespace Cobaltine::Tintwork {

class GameScreenSharing : public Engine::Component {
public:
    static constexpr const char* TwitterNotInstalled = "Twitter is not installed";
    static constexpr const char* InstagramNotInstalled = "Instagram is not installed";
    static constexpr const char* PictureSaved = "Picture saved to device!";
    static constexpr const char* CaptureFailed = "The picture could not be captured";
    static constexpr const char* PermissionsPopupId = "permissions"; // PermissionsPopup::Id
    static constexpr const char* StoragePermissionName = "Storage";

    // --- configuration (observers; any may be null) ---
    Engine::GameObject* shareButtonsContainer = nullptr;
    Engine::Button* twitterButton = nullptr;
    Engine::Button* instagramButton = nullptr;
    Engine::Button* shareOtherButton = nullptr;
    Engine::Button* saveButton = nullptr;
    // The screen's notification banner.
    std::function<void(const std::string&)> showNotification;

    // Shows the buttons exactly when NativePlugin::Exists() (which logs when it is not).
    void ShowButtons();

    void OnTwitterButtonClicked();
    void OnInstagramButtonClicked();
    void OnShareOtherButtonClicked();
    void OnSaveToDevice();

protected:
    void OnCreate() override;

private:
    using Receiver = void (GameScreenSharing::*)(std::unique_ptr<Engine::Texture>);
    void LoadShareTexture(Receiver receiver);
    void ShareToTwitter(std::unique_ptr<Engine::Texture> texture);
    void ShareToInstagram(std::unique_ptr<Engine::Texture> texture);
    void ShareToOther(std::unique_ptr<Engine::Texture> texture);
    void SaveShareTextureToDevice(std::unique_ptr<Engine::Texture> texture);
    void OnSaveToPhotosResponse(bool success);
    void Notify(const std::string& message);
};

} // namespace Cobaltine::Tintwork
