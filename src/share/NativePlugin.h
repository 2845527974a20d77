#pragma once
// The thin bridge to the platform's share plugin: stateless operations that each forward to the
// installed ISharePlugin (the Java bridge on a device, the desktop plugin on Linux). Without an
// installed plugin Exists() is false and every other operation answers false.
//
// The void operations of the plugin answer a bool here, false when the plugin could not do the
// work (LastError() says why), so the game screen can tell the player instead of waiting for an
// answer that never comes. Main thread only.
#include <string>

namespace Cobaltine::Tintwork {

class ISharePlugin;

class NativePlugin {
public:
    static constexpr const char* PhotosPermission = "android.permission.WRITE_EXTERNAL_STORAGE";
    static constexpr const char* CameraPermission = "android.permission.CAMERA";
    static constexpr const char* ReadExternalStoragePermission = "android.permission.READ_EXTERNAL_STORAGE";

    // The plugin every operation goes to (observer; none uninstalls). The caller keeps it alive.
    static void SetPlugin(ISharePlugin* plugin);
    static ISharePlugin* Plugin();

    // False, with the error "[NativePlugin] SharePlugin has not been imported." logged on every such
    // call, when no plugin is installed or the installed one cannot be used.
    static bool Exists();
    static bool TryShareToTwitter(const std::string& imagePath);
    static bool TryShareToInstagram(const std::string& imagePath);
    static bool ShareToOther(const std::string& imagePath);
    static bool HasPhotosPermission();
    static bool HasCameraPermission();
    static bool HasReadExternalStoragePermission();
    static bool SaveImageToPhotos(const std::string& imagePath, const std::string& imageName,
                                  const std::string& imageDescription);
    static bool ShowImagePicker(const std::string& callbackObjectName, const std::string& callbackMethodName,
                                const std::string& androidDeviceImagePath);
    // Permission requests do nothing on any platform we have: the player grants permissions in the
    // device settings (the "permissions" popup says so).
    static void RequestPhotosPermission(const std::string& callbackObjectName,
                                        const std::string& callbackMethodName);
    static void RequestCameraPermission(const std::string& callbackObjectName,
                                        const std::string& callbackMethodName);

    // Why the last operation of the installed plugin answered false; empty without a plugin.
    static std::string LastError();
    // Where the installed plugin's last save put the image; empty without a plugin or a path.
    static std::string LastSavedPath();
};

} // namespace Cobaltine::Tintwork
