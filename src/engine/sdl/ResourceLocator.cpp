/*
 * Finds the resource folder by testing directories on disk. An explicit folder is final, with no
 * fallback; without one, a list of candidates is built from the executable's folder and the build
 * tree, and the first that is a directory is returned. Failures give an empty result and a log
 * line.
 */
#include "engine/sdl/ResourceLocator.h"

#include "common/Log.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Engine {

namespace fs = std::filesystem;

namespace {
bool IsDir(const std::string& p) {
    std::error_code ec;
    // With an error code passed, a path that cannot be examined counts as no directory instead of
    // throwing.
    return !p.empty() && fs::is_directory(p, ec);
}
} // namespace

std::optional<std::string> ResourceLocator::ExecutableDir() {
    std::error_code ec;
    // On Linux this link points at the running binary, whatever the working directory is.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return std::nullopt;
    return exe.parent_path().string();
}

std::vector<std::string> ResourceLocator::Candidates(const std::string& exeDir,
                                                     const std::string& buildTree) {
    std::vector<std::string> out;
    if (!exeDir.empty()) {
        // For /opt/game/bin this gives /opt/game/bin/resources, then
        // /opt/game/share/tintwork/resources. Normalising works on the text alone, so the folders
        // need not exist.
        out.push_back((fs::path(exeDir) / "resources").lexically_normal().string());
        out.push_back(
            (fs::path(exeDir) / ".." / "share" / "tintwork" / "resources").lexically_normal().string());
    }
    if (!buildTree.empty()) {
        const std::string tree = fs::path(buildTree).lexically_normal().string();
        // Both sides are normalised, so a plain comparison finds the duplicate and the error log
        // does not list it twice.
        if (std::find(out.begin(), out.end(), tree) == out.end()) // the binary usually sits in the tree
            out.push_back(tree);
    }
    return out;
}

std::optional<std::string> ResourceLocator::Find(const std::optional<std::string>& explicitDir,
                                                 const std::string& exeDir, const std::string& buildTree) {
    if (explicitDir) {
        if (IsDir(*explicitDir))
            return *explicitDir;
        Cobaltine::LogError("[ResourceLocator] The resource folder " + *explicitDir + " does not exist");
        return std::nullopt;
    }
    const auto candidates = Candidates(exeDir, buildTree);
    std::string tried;
    for (const auto& c : candidates) {
        if (IsDir(c))
            return c;
        tried += (tried.empty() ? "" : ", ") + c;
    }
    Cobaltine::LogError("[ResourceLocator] No packaged resources found (tried " + tried +
                        "); pass --resources DIR");
    return std::nullopt;
}

} // namespace Engine
