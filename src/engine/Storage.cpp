/*
 * Settles the data directory and reads and replaces whole files. The file functions use the path
 * as given and do not prepend the directory. The directory is one process-wide string: SetDataDir
 * overwrites it, and DataDir fills it with a default when it is empty.
 */
#include "engine/Storage.h"
#include "engine/WholeFile.h"

#include "common/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace Engine {
namespace {
std::string& DirRef() {
    static std::string dir;
    return dir;
}
std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset. With neither variable usable, the
    // directory is relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/tintwork";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/tintwork";
    return ".tintwork-data";
}
} // namespace

void Storage::SetDataDir(std::string dir) {
    DirRef() = std::move(dir);
}

const std::string& Storage::DataDir() {
    if (DirRef().empty())
        DirRef() = DefaultDataDir();
    // Runs on each call, so a directory removed in the meantime is made again.
    std::error_code ec;
    std::filesystem::create_directories(DirRef(), ec);
    return DirRef();
}

std::optional<std::string> Storage::ReadFile(const std::string& path) {
    return ReadWholeFile<std::string>(path);
}

bool Storage::WriteFileAtomic(const std::string& path, std::string_view bytes) {
    // Beside the target because rename replaces a file atomically only within one filesystem.
    const std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Cobaltine::LogError("[Storage] Cannot write " + temp + ": " + std::strerror(errno));
        return false;
    }
    size_t written = 0;
    // write may take fewer bytes than asked: if 4096 of 10000 are taken, the next pass starts at
    // 4096 with 5904 left. An interrupted call is simply repeated.
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Cobaltine::LogError("[Storage] Cannot write " + temp + ": " + std::strerror(errno));
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += size_t(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        Cobaltine::LogError("[Storage] Cannot flush " + temp + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // Comes after the flush: in the other order, a crash could leave the new name on incomplete
    // data.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Cobaltine::LogError("[Storage] Cannot replace " + path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    // A bare file name such as "save.json" has an empty parent, which open would reject.
    if (dir.empty())
        dir = std::filesystem::path(".");
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    // Failing to open or sync the directory does not change the result, as the file is already
    // replaced.
    return true;
}

} // namespace Engine
