/*
 * Saves pictures under the player's home and hands images to a desktop opener, answering with a
 * bool and keeping the reason for a failure in lastError. A save reads or lists its source first,
 * then has TintworkFolder find and make the destination, then tries numbered names until one is
 * free. A name is claimed by the call that creates it, with no separate check beforehand, so an
 * earlier save is not overwritten. The share, permission and save operations clear lastError on
 * entry, and the private helpers only ever set it, so a reason set deep in a save survives to the
 * caller.
 */
#include "share/DesktopSharePlugin.h"

#include "common/Log.h"
#include "share/DesktopProcess.h"
#include "share/NativePlugin.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Cobaltine::Tintwork {
namespace fs = std::filesystem;

namespace {
std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Writes bytes to a new file at path; false (errno kept) when the file exists or cannot be
// written whole, in which case nothing is left behind.
bool WriteNewFile(const std::string& path, const std::string& bytes) {
    // O_EXCL makes the existence check and the creation one step. A taken name fails with EEXIST,
    // which SaveImageToPhotos reads as "try the next number".
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    bool ok = true;
    // write may take fewer bytes than offered: if 4 of 10 are taken, done becomes 4 and the next
    // call offers the last 6. An interrupted call is retried, and empty input skips the loop and
    // leaves an empty file.
    while (ok && done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as a failure, otherwise the loop could spin without
        // advancing.
        ok = w > 0;
        done += ok ? size_t(w) : 0;
    }
    ok = ok && ::fsync(fd) == 0;
    // Kept now because close and unlink may change errno, and the callers report it.
    const int e = errno;
    // close stands first in the expression so that the descriptor is released even when ok is
    // already false.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(path.c_str());
        errno = e ? e : EIO;
    }
    return ok;
}
} // namespace

DesktopSharePlugin::DesktopSharePlugin() : DesktopSharePlugin(Options{}) {}

DesktopSharePlugin::DesktopSharePlugin(Options o) : options(std::move(o)) {
    // Both save paths call options.now() unchecked, and calling an empty std::function throws, so
    // a clock is always filled in here.
    if (!options.now)
        options.now = [] { return std::time(nullptr); };
}

// The result is always false, so bool operations can write "return Fail(...)"; those returning an
// optional ignore it and return none themselves.
bool DesktopSharePlugin::Fail(std::string why) {
    lastError = std::move(why);
    LogError("[DesktopSharePlugin] " + lastError);
    return false;
}

// The empty reason tells "not installed" apart from a share that was tried and went wrong.
bool DesktopSharePlugin::TryShareToTwitter(const std::string&) {
    lastError.clear();
    return false; // not installed on the desktop
}

bool DesktopSharePlugin::TryShareToInstagram(const std::string&) {
    lastError.clear();
    return false;
}

bool DesktopSharePlugin::ShareToOther(const std::string& imagePath) {
    lastError.clear();
    std::string error;
    if (!DesktopProcess::StartDetached(options.opener, {imagePath}, error))
        return Fail(error);
    return true;
}

std::optional<std::string> DesktopSharePlugin::PicturesFolder() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        Fail("there is no home folder (HOME is not set)");
        return std::nullopt;
    }
    const std::string homeDir = Trim(home);
    std::string error;
    // A missing or failing tool is not an error: its reason is dropped and the fallback below is
    // used. With HOME=/home/player, the answer "/home/player/Images" plus a line break is trimmed
    // and returned, while "/home/player" leads to /home/player/Pictures.
    if (auto reported = DesktopProcess::Capture(options.userDirTool, {"PICTURES"}, error)) {
        std::string dir = Trim(*reported);
        // The tool answers the home folder itself when no pictures folder is set up.
        if (!dir.empty() && dir[0] == '/' &&
            fs::path(dir).lexically_normal() != fs::path(homeDir).lexically_normal())
            return dir;
    }
    return homeDir + "/Pictures";
}

bool DesktopSharePlugin::HasPermission(const std::string& permission) {
    lastError.clear();
    if (permission == NativePlugin::CameraPermission)
        return false;
    if (permission != NativePlugin::PhotosPermission)
        return true;
    const auto pictures = PicturesFolder();
    if (!pictures)
        return true; // not a permission: the save reports the missing folder
    const std::string ours = *pictures + "/" + FolderName;
    const std::string& folder = IsDirectory(ours) ? ours : *pictures;
    // Adding a file to a folder needs both write and search permission on it. A path that is not a
    // folder passes as granted, and TintworkFolder reports it when saving.
    if (IsDirectory(folder) && ::access(folder.c_str(), W_OK | X_OK) != 0) {
        lastError = folder + " cannot be written";
        return false;
    }
    return true;
}

std::string DesktopSharePlugin::FileStem(const std::string& imageName, std::time_t when) {
    std::string name;
    for (char c : imageName) {
        // The test is per byte, so a letter stored as two UTF-8 bytes becomes two underscores.
        // Replacing '/' keeps the name inside its folder ("a/b" gives "a_b"), and replacing '.'
        // leaves the extension to the caller.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_';
        name += plain ? c : '_';
    }
    if (name.empty())
        name = "picture";
    std::tm local{};
    ::localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    return name + "-" + stamp;
}

bool DesktopSharePlugin::SaveImageToPhotos(const std::string& imagePath, const std::string& imageName,
                                           const std::string&) {
    lastError.clear();
    if (IsDirectory(imagePath))
        return SaveFolderToPhotos(imagePath, imageName);
    // The image is read whole before any folder is made, so an unreadable source leaves nothing
    // new on the disk.
    std::ifstream in(imagePath, std::ios::binary);
    if (!in)
        return Fail("cannot read the image " + imagePath);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto folder = TintworkFolder();
    if (!folder)
        return false;
    // The copy keeps the image's own kind (.png, .gif); a name without one is a PNG.
    const std::string extension =
        fs::path(imagePath).has_extension() ? fs::path(imagePath).extension().string() : std::string(".png");
    const std::string stem = *folder + "/" + FileStem(imageName, options.now());
    // The stem is fixed before the loop, so the clock is read once. The tries run "stem.png",
    // "stem-2.png" up to "stem-999.png", 999 names in all.
    for (int n = 1; n < 1000; ++n) {
        const std::string path = stem + (n == 1 ? "" : "-" + std::to_string(n)) + extension;
        if (WriteNewFile(path, bytes)) {
            lastSavedPath = path;
            LogInfo("[DesktopSharePlugin] Saved the picture to " + path);
            return true;
        }
        // Only a taken name is worth another number; a full disk or a denied folder would fail the
        // same way again.
        if (errno != EEXIST)
            return Fail("cannot write " + path + ": " + std::strerror(errno));
    }
    return Fail("too many pictures named " + stem + " already");
}

std::optional<std::string> DesktopSharePlugin::TintworkFolder() {
    const auto pictures = PicturesFolder();
    if (!pictures)
        return std::nullopt;
    const std::string folder = *pictures + "/" + FolderName;
    std::error_code ec;
    // This also makes a missing Pictures folder on the way, and a folder that is already there is
    // no error.
    fs::create_directories(folder, ec);
    if (ec || !IsDirectory(folder)) {
        Fail("cannot make the folder " + folder + ": " + (ec ? ec.message() : "not a folder"));
        return std::nullopt;
    }
    return folder;
}

bool DesktopSharePlugin::SaveFolderToPhotos(const std::string& source, const std::string& imageName) {
    std::vector<fs::path> files;
    std::error_code ec;
    // Only regular files directly in the folder are taken; subfolders are skipped. A source that
    // can't be opened and one without files get the same message below.
    for (const fs::directory_entry& e : fs::directory_iterator(source, ec))
        if (e.is_regular_file())
            files.push_back(e.path());
    if (ec || files.empty())
        return Fail("there are no images in " + source);
    std::sort(files.begin(), files.end());
    const auto folder = TintworkFolder();
    if (!folder)
        return false;
    const std::string stem = *folder + "/" + FileStem(imageName, options.now());
    for (int n = 1; n < 1000; ++n) {
        const std::string target = stem + (n == 1 ? "" : "-" + std::to_string(n));
        // mkdir fails when anything has this name, so on success the folder is new and belongs to
        // this save. That is what lets the failure paths below remove it whole without touching
        // earlier pictures.
        if (::mkdir(target.c_str(), 0755) != 0) {
            if (errno == EEXIST)
                continue;
            return Fail("cannot make the folder " + target + ": " + std::strerror(errno));
        }
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                fs::remove_all(target, ec);
                return Fail("cannot read the image " + file.string());
            }
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::string path = target + "/" + file.filename().string();
            if (!WriteNewFile(path, bytes)) {
                // The text is taken before remove_all, which can change errno.
                const std::string why = std::strerror(errno);
                fs::remove_all(target, ec); // nothing half-copied stays behind
                return Fail("cannot write " + path + ": " + why);
            }
        }
        // Set only after the last file is written, so a failed save keeps the path of the previous
        // good one.
        lastSavedPath = target;
        LogInfo("[DesktopSharePlugin] Saved " + std::to_string(files.size()) + " pictures to " + target);
        return true;
    }
    return Fail("too many folders named " + stem + " already");
}

bool DesktopSharePlugin::ShowImagePicker(const std::string&, const std::string&, const std::string&) {
    return Fail("there is no image picker on the desktop");
}

} // namespace Cobaltine::Tintwork
