#pragma once
// Shares and saves a captured picture: writes the texture as a PNG to the shared image file
// images/share_image.png in the persistent data directory (the same file every time, replaced
// whole), then hands its path to the native plugin. The caller keeps the texture; nothing holds on
// to it after a call returns.
//
// Failures never pass silently: an image that cannot be written (a data directory that is a file,
// a full disk) is logged, the plugin is not called and the operation answers false; a save to the
// gallery answers its callback at once in every case. FailureMessage() then says, for the player,
// what went wrong and where the image is; it is empty after a success and when the only problem
// is a missing permission (the game shows the "permissions" popup for that). Main thread only.
#include "common/components/SingletonComponent.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Texture;
}

namespace Cobaltine::Tintwork {

class ShareManager : public SingletonComponent<ShareManager> {
public:
    ShareManager();
    ~ShareManager() override; // where Engine::Texture is complete

    static constexpr const char* LibraryUsageDescription = "Save completed images to the device.";
    using SaveCallback = std::function<void(bool success)>;

    // --- configuration ---
    // Title and description of the image in the device gallery; an empty title takes the
    // texture's name (the capture names it after the level), so desktop files are named after the
    // picture.
    std::string androidGallaryImageName;
    std::string androidGallaryImageDescription;

    // False: the app is not installed, or the image could not be written (FailureMessage says).
    bool ShareToTwitter(const Engine::Texture& texture);
    bool ShareToInstagram(const Engine::Texture& texture);
    // False when the image could not be written or offered (FailureMessage says).
    bool ShareToOther(const Engine::Texture& texture);
    // Calls callback(true) once the image went to the gallery, callback(false) otherwise, always
    // before returning.
    void SaveImageToPhotos(const Engine::Texture& texture, SaveCallback callback);
    // A permission answer from the native side ("true" grants): retries the waiting save, or
    // answers it false. Does nothing when no save is waiting (none ever waits on our platforms).
    void OnPhotosPermissionGranted(const std::string& message);

    // Writes the shared image file; its path, or none (logged) when it could not be written.
    std::optional<std::string> SaveImageForSharing(const Engine::Texture& texture);
    static std::string ImagesDirectory();
    static std::string SharedImagePath();

    const std::string& FailureMessage() const { return failureMessage; }

private:
    std::string GalleryName(const Engine::Texture& texture) const;

    // A save that waits for a permission answer: a copy of the picture, since the caller destroys
    // its texture as soon as the call returns.
    std::unique_ptr<Engine::Texture> saveToPhotosTexture;
    SaveCallback saveToPhotosCallback;
    std::string failureMessage;
};

} // namespace Cobaltine::Tintwork
