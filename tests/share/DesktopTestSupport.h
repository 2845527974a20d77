#pragma once
// A desktop of its own for one test: a temporary folder with a home folder and an XDG config
// folder, set as HOME and XDG_CONFIG_HOME (PATH is kept, and restored with the others when the
// test ends), and helpers to look at what landed where.
//
// RunUnprivileged runs a check in a child process as an ordinary user, so folders without write
// permission stop it even when the tests run as root (who may write anywhere). Everything the
// child needs is made readable by all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ShareTest {

class SavedEnv {
public:
    explicit SavedEnv(const char* name) : name(name) {
        if (const char* v = std::getenv(name))
            value = v;
    }
    ~SavedEnv() {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> value;
};

struct TempDesktop {
    SavedEnv savedHome{"HOME"}, savedConfig{"XDG_CONFIG_HOME"}, savedPath{"PATH"};
    std::string root, home, config;

    void Make() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tw-desktop-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            ADD_FAILURE() << "no temporary folder";
        root = pattern;
        home = root + "/home";
        config = root + "/config";
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(config);
        for (const std::string& d : {root, home, config})
            ::chmod(d.c_str(), 0755);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
    void Remove() {
        if (root.empty())
            return;
        std::error_code ec;
        // Folders made read-only by a test are opened up again so they can be removed.
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec))
                ::chmod(it->path().c_str(), 0755);
        ::chmod(root.c_str(), 0755);
        std::filesystem::remove_all(root, ec);
    }

    // The XDG pictures directory as a user-dirs.dirs line gives it ("$HOME/..." is expanded by
    // the tool that reads it).
    void PicturesAt(const std::string& value) {
        std::ofstream(config + "/user-dirs.dirs")
            << "# written by the test\nXDG_PICTURES_DIR=\"" << value << "\"\n";
        ::chmod((config + "/user-dirs.dirs").c_str(), 0644);
    }

    // A file of the given bytes, readable by all.
    std::string WriteFile(const std::string& name, const std::string& bytes) {
        const std::string path = root + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        ::chmod(path.c_str(), 0644);
        return path;
    }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // File names in a folder, sorted; empty when there is no such folder.
    static std::vector<std::string> FilesIn(const std::string& dir) {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir, ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Every path under the test's folder, relative to it.
    std::vector<std::string> Tree() const {
        std::vector<std::string> paths;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root))
            paths.push_back(std::filesystem::relative(e.path(), root).string());
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    // Runs check in a child process as an unprivileged user (nobody, when the tests run as root);
    // its answer is the child's exit status, 0 for true.
    static bool RunUnprivileged(const std::function<bool()>& check) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(3);
            ::_exit(check() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

struct DesktopHome : ::testing::Test, TempDesktop {
    void SetUp() override { Make(); }
    void TearDown() override { Remove(); }
};

} // namespace ShareTest
