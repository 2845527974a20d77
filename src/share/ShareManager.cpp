/*
 * Writes a texture as a PNG to one shared file, then passes that file's path to the native plugin
 * for sharing or for the gallery. The share calls and the gallery save go through
 * SaveImageForSharing, so each new picture replaces the previous one at the same path.
 * failureMessage is cleared at the start of an operation and describes only the latest one, so
 * read it before starting another.
 */
#include "share/ShareManager.h"

#include "common/Format.h"
#include "common/Log.h"
#include "engine/Storage.h"
#include "engine/gfx/Texture.h"
#include "share/NativePlugin.h"

#include <filesystem>

namespace Cobaltine::Tintwork {

ShareManager::ShareManager() = default;
ShareManager::~ShareManager() = default;

std::string ShareManager::ImagesDirectory() {
    return Engine::Storage::DataDir() + "/images";
}

std::string ShareManager::SharedImagePath() {
    return ImagesDirectory() + "/share_image.png";
}

std::optional<std::string> ShareManager::SaveImageForSharing(const Engine::Texture& texture) {
    failureMessage.clear();
    const std::string dir = ImagesDirectory();
    const std::string path = SharedImagePath();
    std::error_code ec;
    // An error from this first check counts as "no folder"; create_directories then sets ec
    // afresh, so the logged reason is the creation's own.
    if (!std::filesystem::is_directory(dir, ec)) {
        std::filesystem::create_directories(dir, ec);
        if (ec || !std::filesystem::is_directory(dir)) {
            LogError("[ShareManager] Cannot make the folder " + dir + ": " +
                     (ec ? ec.message() : "not a folder"));
            failureMessage = "The picture could not be saved: cannot write to " + dir;
            return std::nullopt;
        }
    }
    const std::vector<uint8_t> png =
        texture.Pixels().EncodePng(texture.Format() != Engine::TextureFormat::Rgb24);
    // An empty encoding is a failure too; testing it first keeps the previous shared image from
    // being replaced by an empty file.
    if (png.empty() || !Engine::Storage::WriteFileAtomic(
                           path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
        LogError("[ShareManager] Cannot write the shared image " + path);
        failureMessage = "The picture could not be saved: cannot write " + path;
        return std::nullopt;
    }
    return path;
}

bool ShareManager::ShareToTwitter(const Engine::Texture& texture) {
    const auto path = SaveImageForSharing(texture);
    // A failed write stops before the plugin is asked. False with an empty FailureMessage()
    // therefore means the plugin itself answered false.
    return path && NativePlugin::TryShareToTwitter(*path);
}

bool ShareManager::ShareToInstagram(const Engine::Texture& texture) {
    const auto path = SaveImageForSharing(texture);
    return path && NativePlugin::TryShareToInstagram(*path);
}

bool ShareManager::ShareToOther(const Engine::Texture& texture) {
    const auto path = SaveImageForSharing(texture);
    if (!path)
        return false;
    if (!NativePlugin::ShareToOther(*path)) {
        LogError("[ShareManager] The picture could not be offered to other apps: " +
                 NativePlugin::LastError());
        failureMessage = "The picture could not be opened; it was saved to " + *path;
        return false;
    }
    return true;
}

std::string ShareManager::GalleryName(const Engine::Texture& texture) const {
    return androidGallaryImageName.empty() ? texture.Name() : androidGallaryImageName;
}

void ShareManager::SaveImageToPhotos(const Engine::Texture& texture, SaveCallback callback) {
    failureMessage.clear();
    bool saved = false;
    // Permission is asked before anything is written, so a refusal leaves the shared file alone
    // and failureMessage empty. A failed write keeps the message SaveImageForSharing set.
    if (!NativePlugin::HasPhotosPermission()) {
        LogWarning("[ShareManager] No permission to save to the gallery.");
    } else if (const auto path = SaveImageForSharing(texture)) {
        saved = NativePlugin::SaveImageToPhotos(*path, GalleryName(texture), androidGallaryImageDescription);
        if (!saved) {
            LogError("[ShareManager] The picture could not be added to the gallery: " +
                     NativePlugin::LastError());
            failureMessage = "The picture could not be saved to the device: " + NativePlugin::LastError();
        }
    }
    if (callback)
        callback(saved);
}

void ShareManager::OnPhotosPermissionGranted(const std::string& message) {
    if (!saveToPhotosCallback) {
        LogInfo("[ShareManager] A permission answer came with no save waiting for it.");
        return;
    }
    auto texture = std::move(saveToPhotosTexture);
    auto callback = std::move(saveToPhotosCallback);
    // Both members are emptied before the callback can run, so a second answer finds nothing
    // waiting. The explicit null matters because a moved-from std::function has an unspecified
    // value. The local texture stays alive through the save, which takes it by reference.
    saveToPhotosTexture.reset();
    saveToPhotosCallback = nullptr;
    if (message == "true" && texture)
        SaveImageToPhotos(*texture, std::move(callback));
    else
        callback(false);
}

} // namespace Cobaltine::Tintwork
