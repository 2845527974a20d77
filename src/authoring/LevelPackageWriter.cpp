/*
 * Puts one level on disk as a binary file and a small text file that points to it. Write checks
 * the id, creates the folder, then sends each file through WriteAtomically, stopping at the first
 * step that fails with its message in error. If the descriptor fails, the binary renamed before it
 * stays in place.
 */
#include "authoring/LevelPackageWriter.h"

#include "levels/LevelFileWriter.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace Authoring {

bool LevelPackageWriter::IsValidId(const std::string& id) {
    // Refusing a leading dot rules out "." and "..", and keeps ids apart from the temporary names,
    // which start with a dot.
    if (id.empty() || id.size() > 100 || id.front() == '.')
        return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

std::string LevelPackageWriter::DescriptorText(const std::string& id) {
    return id + "\nlevels/" + id;
}

bool LevelPackageWriter::WriteAtomically(const std::string& path, const void* data, size_t size,
                                         std::string& error) {
    const std::filesystem::path target(path);
    // For a.txt and process 42 this is .a.txt.tmp42. Staying in the target's folder keeps the
    // rename within one file system, and the process number keeps two running writers apart.
    const std::string temporary =
        (target.parent_path() / ("." + target.filename().string() + ".tmp" + std::to_string(getpid())))
            .string();
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + temporary;
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t written = 0;
    // A write may take fewer bytes than asked, so the loop resumes after those accepted. Size zero
    // skips it and gives an empty file.
    while (written < size) {
        const ssize_t n = ::write(fd, bytes + written, size - written);
        if (n <= 0) {
            ::close(fd);
            std::remove(temporary.c_str());
            error = "cannot write " + temporary;
            return false;
        }
        written += size_t(n);
    }
    // The data is flushed before the rename, so the final name is not given to content still
    // waiting to be stored.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::remove(temporary.c_str());
        error = "cannot write " + temporary;
        return false;
    }
    // On POSIX the rename replaces an existing file at path in one step.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        error = "cannot rename " + temporary + " to " + path;
        return false;
    }
    return true;
}

bool LevelPackageWriter::Write(const Cobaltine::Tintwork::LevelFileData& level, const std::string& id,
                               const std::string& outputDirectory, std::string& error) {
    if (!IsValidId(id)) {
        error = "the level id \"" + id + "\" is not usable: use letters, digits, '_', '-' and '.'";
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(outputDirectory) / "levels";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    const std::vector<uint8_t> bytes = Cobaltine::Tintwork::LevelFileWriter::Write(level);
    if (!WriteAtomically((folder / (id + "_bytes")).string(), bytes.data(), bytes.size(), error))
        return false;
    const std::string descriptor = DescriptorText(id);
    return WriteAtomically((folder / (id + ".txt")).string(), descriptor.data(), descriptor.size(), error);
}

} // namespace Authoring
