/*
 * Turns a click on a share or save button into a capture followed by one final step. Each click
 * handler passes that step as a member pointer to LoadShareTexture, which asks for the texture and
 * moves it into the step. The steps call the share manager and report through Notify, while a save
 * reports through a further callback. The callbacks hold a plain this, so the component must still
 * exist when they run.
 */
#include "share/GameScreenSharing.h"

#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "share/NativePlugin.h"
#include "share/ScreenshotManager.h"
#include "share/ShareManager.h"
#include "ui/popups/PopupManager.h"

namespace Cobaltine::Tintwork {

void GameScreenSharing::ShowButtons() {
    // Asked once and reused, since each negative answer logs an error.
    const bool exists = NativePlugin::Exists();
    if (shareButtonsContainer)
        shareButtonsContainer->SetActive(exists);
    if (saveButton)
        saveButton->Object().SetActive(exists);
}

void GameScreenSharing::OnCreate() {
    // The handler is captured by value because the click closure outlives this call. Buttons that
    // were not configured are skipped.
    auto bind = [this](Engine::Button* button, void (GameScreenSharing::*handler)()) {
        if (button)
            button->OnClick().Add([this, handler] { (this->*handler)(); });
    };
    bind(twitterButton, &GameScreenSharing::OnTwitterButtonClicked);
    bind(instagramButton, &GameScreenSharing::OnInstagramButtonClicked);
    bind(shareOtherButton, &GameScreenSharing::OnShareOtherButtonClicked);
    bind(saveButton, &GameScreenSharing::OnSaveToDevice);
}

void GameScreenSharing::OnTwitterButtonClicked() {
    LoadShareTexture(&GameScreenSharing::ShareToTwitter);
}

void GameScreenSharing::OnInstagramButtonClicked() {
    LoadShareTexture(&GameScreenSharing::ShareToInstagram);
}

void GameScreenSharing::OnShareOtherButtonClicked() {
    LoadShareTexture(&GameScreenSharing::ShareToOther);
}

void GameScreenSharing::OnSaveToDevice() {
    LoadShareTexture(&GameScreenSharing::SaveShareTextureToDevice);
}

// Capture can fail in two ways: the request is refused at once (false), or it is accepted and the
// callback later gets a null texture. Both show the same notice, and the receiver runs only with a
// real texture, so the steps dereference it unchecked.
void GameScreenSharing::LoadShareTexture(Receiver receiver) {
    LevelData* level = GameManager::Exists() ? GameManager::Instance()->ActiveLevelData() : nullptr;
    ScreenshotManager* capture = ScreenshotManager::Exists() ? ScreenshotManager::Instance() : nullptr;
    if (!level || !capture ||
        !capture->GetShareableTexture(level, [this, receiver](std::unique_ptr<Engine::Texture> texture) {
            if (!texture) {
                Notify(CaptureFailed);
                return;
            }
            (this->*receiver)(std::move(texture));
        })) {
        LogError("[GameScreenSharing] There is no level or no capture to share.");
        Notify(CaptureFailed);
    }
}

// An empty failure message means the app is missing; any other text is shown as it is.
void GameScreenSharing::ShareToTwitter(std::unique_ptr<Engine::Texture> texture) {
    ShareManager* share = ShareManager::Instance();
    if (share && !share->ShareToTwitter(*texture))
        Notify(share->FailureMessage().empty() ? TwitterNotInstalled : share->FailureMessage());
    // The texture is destroyed here, the share manager being done with it.
}

void GameScreenSharing::ShareToInstagram(std::unique_ptr<Engine::Texture> texture) {
    ShareManager* share = ShareManager::Instance();
    if (share && !share->ShareToInstagram(*texture))
        Notify(share->FailureMessage().empty() ? InstagramNotInstalled : share->FailureMessage());
}

void GameScreenSharing::ShareToOther(std::unique_ptr<Engine::Texture> texture) {
    ShareManager* share = ShareManager::Instance();
    if (share && !share->ShareToOther(*texture))
        Notify(share->FailureMessage());
}

// The texture is only lent to the share manager and is destroyed when this method returns, so the
// response callback doesn't refer to it.
void GameScreenSharing::SaveShareTextureToDevice(std::unique_ptr<Engine::Texture> texture) {
    if (ShareManager* share = ShareManager::Instance())
        share->SaveImageToPhotos(*texture, [this](bool success) { OnSaveToPhotosResponse(success); });
}

// A failure without a message is taken as a missing permission and opens the popup.
void GameScreenSharing::OnSaveToPhotosResponse(bool success) {
    if (success) {
        Notify(PictureSaved);
        return;
    }
    ShareManager* share = ShareManager::Instance();
    if (share && !share->FailureMessage().empty()) {
        Notify(share->FailureMessage());
    } else if (PopupManager* popups = PopupManager::Exists() ? PopupManager::Instance() : nullptr) {
        // The name must go in as a std::string: PermissionsPopup casts the entry to exactly that
        // type, and a bare const char* would not match.
        popups->Show(PermissionsPopupId, {std::string(StoragePermissionName)});
    }
}

void GameScreenSharing::Notify(const std::string& message) {
    if (showNotification)
        showNotification(message);
    else
        LogInfo("[GameScreenSharing] " + message);
}

} // namespace Cobaltine::Tintwork
