#pragma once
// The platform plugin behind NativePlugin: one form per platform (the Java bridge, the desktop)
// and test forms, all answering the same operations. Image paths are absolute file paths of PNG
// files. An operation that cannot do its work answers false and keeps the reason in LastError();
// nothing is thrown and nothing is answered later. Main thread only.
#include <string>

namespace Cobaltine::Tintwork {

class ISharePlugin {
public:
    virtual ~ISharePlugin() = default;

    // True when the plugin can be used at all.
    virtual bool Exists() = 0;
    // True: the share started; false: the app is not installed (or the call failed).
    virtual bool TryShareToTwitter(const std::string& imagePath) = 0;
    virtual bool TryShareToInstagram(const std::string& imagePath) = 0;
    // Offers the image to other apps; false when that could not be started.
    virtual bool ShareToOther(const std::string& imagePath) = 0;
    // Whether the app holds a permission, by its platform name ("android.permission.CAMERA").
    virtual bool HasPermission(const std::string& permission) = 0;
    // Adds the image file to the device's photo gallery with a title and description; false when
    // it could not be added.
    virtual bool SaveImageToPhotos(const std::string& imagePath, const std::string& imageName,
                                   const std::string& imageDescription) = 0;
    // Lets the player pick an image; the answer goes to the named object and method.
    virtual bool ShowImagePicker(const std::string& callbackObjectName, const std::string& callbackMethodName,
                                 const std::string& deviceImagePath) = 0;
    // Why the last operation answered false (empty after a success).
    virtual const std::string& LastError() const = 0;
    // Where the last successful SaveImageToPhotos put the image, for telling the player; empty
    // where the platform does not say (a gallery).
    virtual std::string LastSavedPath() const { return {}; }
};

} // namespace Cobaltine::Tintwork
