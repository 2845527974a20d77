#pragma once
// The share plugin through the Java bridge (JNI): every operation resolves its Java class anew,
// calls one public static method of it with Java strings, and answers its result. A Java exception
// left pending by a call (a class or method that cannot be found, or one the plugin threw) is
// cleared and answered as false with the exception's text in LastError(), never left to crash the
// next JNI call. Every local reference an operation makes lives in a local frame of its own that is
// popped before it returns, so no call leaks references into a long-running native frame.
//
// Classes and static methods (Java signatures), as the Android plugin provides them:
//   com.tessel.share.Share:               shareToTwitter(String, String) boolean,
//                                         shareToInstagram(String, String) boolean,
//                                         shareToOther(String) void
//   com.tessel.utils.Utils:               hasPermission(String) boolean,
//                                         saveImageToGallery(String, String, String) void
//   com.tessel.imagepicker.ImagePicker:   showImagePicker(String, String, String) void
//
// The virtual machine belongs to the caller and must outlive the plugin; the calling thread is
// attached to it when it is not yet. Main thread only.
#include "share/ISharePlugin.h"

#include <jni.h>

#include <string>

namespace Cobaltine::Tintwork {

class JniSharePlugin final : public ISharePlugin {
public:
    static constexpr const char* ShareClass = "com/tessel/share/Share";
    static constexpr const char* UtilsClass = "com/tessel/utils/Utils";
    static constexpr const char* ImagePickerClass = "com/tessel/imagepicker/ImagePicker";

    explicit JniSharePlugin(JavaVM* vm);

    bool Exists() override;
    bool TryShareToTwitter(const std::string& imagePath) override;
    bool TryShareToInstagram(const std::string& imagePath) override;
    bool ShareToOther(const std::string& imagePath) override;
    bool HasPermission(const std::string& permission) override;
    bool SaveImageToPhotos(const std::string& imagePath, const std::string& imageName,
                           const std::string& imageDescription) override;
    bool ShowImagePicker(const std::string& callbackObjectName, const std::string& callbackMethodName,
                         const std::string& deviceImagePath) override;
    const std::string& LastError() const override { return lastError; }

private:
    class Call;
    JNIEnv* Env();
    // A static (message, image path) -> boolean share method of the share class, with an empty
    // message; operation names the call in errors.
    bool ShareWithMessage(const char* operation, const char* method, const std::string& imagePath);

    JavaVM* vm;
    std::string lastError;
};

} // namespace Cobaltine::Tintwork
