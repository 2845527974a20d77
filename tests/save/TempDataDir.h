#pragma once
// A fresh persistent data directory for one test: created under the system temp directory, set as
// Engine::Storage's data directory, removed with everything in it when the test ends.
#include "engine/Storage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

class TempDataDir {
public:
    TempDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tintwork-test-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (char* made = ::mkdtemp(buf.data()))
            path = made;
        Engine::Storage::SetDataDir(path);
    }
    ~TempDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::string& Path() const { return path; }
    std::string SaveFile() const { return path + "/save.txt"; }

    static std::optional<std::string> Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void Write(const std::string& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Files of the directory whose name starts with prefix.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(path))
            if (e.path().filename().string().rfind(prefix, 0) == 0)
                out.push_back(e.path().string());
        return out;
    }

private:
    std::string path;
};

} // namespace TestSupport
