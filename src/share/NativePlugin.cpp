/*
 * Forwards static calls to one process-wide plugin pointer, which SetPlugin must set before the
 * calls can do anything. Without a plugin, the operations answer false and the two text queries
 * answer an empty string. Those queries read state the plugin keeps, so they must be asked before
 * another operation replaces it.
 */
#include "share/NativePlugin.h"

#include "common/Log.h"
#include "share/ISharePlugin.h"

namespace Cobaltine::Tintwork {
namespace {
// Not owned: whoever installs a plugin must install another or null before destroying it.
ISharePlugin* installed = nullptr;

constexpr const char* NoPluginError = "[NativePlugin] SharePlugin has not been imported.";
} // namespace

void NativePlugin::SetPlugin(ISharePlugin* plugin) {
    installed = plugin;
}

ISharePlugin* NativePlugin::Plugin() {
    return installed;
}

// Only this call asks the plugin whether it is usable; the operations below test just the pointer.
bool NativePlugin::Exists() {
    if (installed && installed->Exists())
        return true;
    LogError(NoPluginError);
    return false;
}

bool NativePlugin::TryShareToTwitter(const std::string& imagePath) {
    // The && stops at a null pointer, so false covers both no plugin and a refusal. LastError() is
    // empty in the first case.
    return installed && installed->TryShareToTwitter(imagePath);
}

bool NativePlugin::TryShareToInstagram(const std::string& imagePath) {
    return installed && installed->TryShareToInstagram(imagePath);
}

bool NativePlugin::ShareToOther(const std::string& imagePath) {
    return installed && installed->ShareToOther(imagePath);
}

// A check can change LastError(): the desktop plugin clears its reason on entry, so an earlier
// failure must be read first.
bool NativePlugin::HasPhotosPermission() {
    return installed && installed->HasPermission(PhotosPermission);
}

bool NativePlugin::HasCameraPermission() {
    return installed && installed->HasPermission(CameraPermission);
}

bool NativePlugin::HasReadExternalStoragePermission() {
    return installed && installed->HasPermission(ReadExternalStoragePermission);
}

bool NativePlugin::SaveImageToPhotos(const std::string& imagePath, const std::string& imageName,
                                     const std::string& imageDescription) {
    return installed && installed->SaveImageToPhotos(imagePath, imageName, imageDescription);
}

bool NativePlugin::ShowImagePicker(const std::string& callbackObjectName,
                                   const std::string& callbackMethodName,
                                   const std::string& androidDeviceImagePath) {
    return installed &&
           installed->ShowImagePicker(callbackObjectName, callbackMethodName, androidDeviceImagePath);
}

// Neither named callback is ever called, so a caller must not wait for an answer.
void NativePlugin::RequestPhotosPermission(const std::string&, const std::string&) {}

void NativePlugin::RequestCameraPermission(const std::string&, const std::string&) {}

std::string NativePlugin::LastError() {
    // Returned as a copy, so the text stays valid when the plugin changes it or is replaced.
    return installed ? installed->LastError() : std::string();
}

std::string NativePlugin::LastSavedPath() {
    return installed ? installed->LastSavedPath() : std::string();
}

} // namespace Cobaltine::Tintwork
