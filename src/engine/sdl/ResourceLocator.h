#pragma once
// Finds the packaged resources without help, so the game runs from any working directory: an
// explicit folder (--resources) wins; otherwise the first of <executable dir>/resources (the build
// tree and a relocatable install), <executable dir>/../share/tintwork/resources (an install under a
// prefix) and the build tree's resources folder that the build recorded. A folder counts when it
// exists and is a directory.
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class ResourceLocator {
public:
    // The folder of the running executable; none when the system cannot tell.
    static std::optional<std::string> ExecutableDir();
    // The places tried, in order, for an executable in exeDir (buildTree may be empty).
    static std::vector<std::string> Candidates(const std::string& exeDir, const std::string& buildTree);
    // explicitDir when given (none, with an error log, if it is not a directory); otherwise the
    // first existing candidate, or none with an error log that lists the places tried.
    static std::optional<std::string> Find(const std::optional<std::string>& explicitDir,
                                           const std::string& exeDir, const std::string& buildTree);
};

} // namespace Engine
