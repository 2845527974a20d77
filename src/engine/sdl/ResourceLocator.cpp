#include "engine/sdl/ResourceLocator.h"

#include "common/Log.h"

#include <filesystem>
#include <system_error>

namespace Engine {

namespace fs = std::filesystem;

namespace {
bool IsDir(const std::string& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}
} // namespace

std::optional<std::string> ResourceLocator::ExecutableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return std::nullopt;
    return exe.parent_path().string();
}

std::vector<std::string> ResourceLocator::Candidates(const std::string& exeDir,
                                                     const std::string& buildTree) {
    std::vector<std::string> out;
    if (!exeDir.empty()) {
        out.push_back((fs::path(exeDir) / "resources").lexically_normal().string());
        out.push_back(
            (fs::path(exeDir) / ".." / "share" / "tintwork" / "resources").lexically_normal().string());
    }
    if (!buildTree.empty())
        out.push_back(fs::path(buildTree).lexically_normal().string());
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
