#pragma once
// The share plugin of the Linux desktop. It always exists. Saving to the device writes a copy of
// the image into the player's Pictures folder (the XDG pictures directory that `xdg-user-dir
// PICTURES` reports, ~/Pictures when none is set up), in a "Tintwork" folder, under a name made of
// the picture's name and the local time, with the image's own extension (".png" when it has none);
// an earlier file is never overwritten (a second save in the same second gets "-2", and so on). A
// folder given as the image (a time-lapse's numbered frames) is copied whole into a new folder of
// that name; a copy that fails half way is removed. Sharing to other apps opens the image with the desktop's
// opener (`xdg-open`), started detached and without a shell. The named-app shares answer "not
// installed": the desktop has no such apps to hand an image to.
//
// Permissions: only the photos permission means something here, and it is the Pictures folder's:
// granted unless the folder (its Tintwork folder when there is one) exists and cannot be written.
// A Pictures folder that does not exist is made when saving; when that fails, so does the save,
// and nothing is written anywhere else. The camera permission is never granted (there is no
// camera use on the desktop); reading is always allowed.
//
// Main thread only; the helper programs inherit the process environment (HOME, XDG_CONFIG_HOME,
// PATH).
#include "share/ISharePlugin.h"

#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace Cobaltine::Tintwork {

class DesktopSharePlugin final : public ISharePlugin {
public:
    static constexpr const char* FolderName = "Tintwork";

    struct Options {
        std::string opener = "xdg-open";
        std::string userDirTool = "xdg-user-dir";
        // The time a saved file is named after (the real clock unless replaced, for tests).
        std::function<std::time_t()> now;
    };
    DesktopSharePlugin();
    explicit DesktopSharePlugin(Options options);

    bool Exists() override { return true; }
    bool TryShareToTwitter(const std::string& imagePath) override;
    bool TryShareToInstagram(const std::string& imagePath) override;
    bool ShareToOther(const std::string& imagePath) override;
    bool HasPermission(const std::string& permission) override;
    bool SaveImageToPhotos(const std::string& imagePath, const std::string& imageName,
                           const std::string& imageDescription) override;
    bool ShowImagePicker(const std::string& callbackObjectName, const std::string& callbackMethodName,
                         const std::string& deviceImagePath) override;
    const std::string& LastError() const override { return lastError; }

    // The player's Pictures folder; none (reason in LastError) without a home folder.
    std::optional<std::string> PicturesFolder();
    // Where the last successful save wrote its file (or folder).
    std::string LastSavedPath() const override { return lastSavedPath; }
    // "<name>-<YYYY-MM-DD-HHMMSS>" with the name reduced to letters, digits, '-' and '_'.
    static std::string FileStem(const std::string& imageName, std::time_t when);

private:
    bool Fail(std::string why);
    // The Tintwork folder in the Pictures folder, made when missing; none (reason kept) otherwise.
    std::optional<std::string> TintworkFolder();
    bool SaveFolderToPhotos(const std::string& folder, const std::string& imageName);

    Options options;
    std::string lastError;
    std::string lastSavedPath;
};

} // namespace Cobaltine::Tintwork
