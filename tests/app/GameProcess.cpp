/*
 * Spawns the game with its stdout and stderr on one pipe and gathers all it prints in output,
 * which the waiting methods search as a whole. Start must succeed before the others are used,
 * since they work on log and pid. ReadFor is the one place that reads the pipe, and SignalAndWait
 * closes it and reaps the child, so it comes last. The two free functions prepare what Start is
 * given: a resource folder and the text of a script.
 */
#include "GameProcess.h"

#include "common/ScratchFolder.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace TestSupport {
namespace fs = std::filesystem;

bool GameProcess::Start(const std::string& resources, const std::string& dataDir, const std::string& script) {
    int fds[2];
    // O_CLOEXEC keeps both pipe ends out of the child except for the copies made by dup2, which
    // drop the flag. The parent must also close its write end after the spawn, or the read would
    // never report the end of the output.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    std::vector<std::string> args = {TW_GAME_BINARY,     "--headless", "--size",      "270x480",
                                     "--autosave-delay", "0.5",        "--resources", resources,
                                     "--data-dir",       dataDir,      "--script",    script};
    // These pointers refer to the strings in args, so args must stay unchanged until posix_spawn
    // returns.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    // posix_spawn returns an error number instead of setting errno, so 0 means success.
    const bool ok = posix_spawn(&child, TW_GAME_BINARY, &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    log = fds[0];
    pid = ok ? child : -1;
    return ok;
}

bool GameProcess::ReadFor(int timeoutMs) {
    pollfd p{log, POLLIN, 0};
    // A timeout and a poll error both count as nothing yet. When the child has closed the pipe,
    // poll reports it as ready and the read below returns 0, which ends the output.
    if (::poll(&p, 1, timeoutMs) <= 0)
        return true; // nothing yet
    char buf[8192];
    const ssize_t n = ::read(log, buf, sizeof buf);
    if (n <= 0)
        return false;
    output.append(buf, size_t(n));
    return true;
}

// Text that arrived before the call matches at once, and text split over two reads is found
// because output accumulates. Each read counts as 20 ms even when data comes sooner, so 1000
// allows at most 50 reads.
bool GameProcess::WaitFor(const std::string& text, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (output.find(text) != std::string::npos)
            return true;
        if (!ReadFor(20))
            return output.find(text) != std::string::npos;
    }
    return output.find(text) != std::string::npos;
}

bool GameProcess::WaitForSaves(size_t n, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (SavedSizes().size() >= n)
            return true;
        if (!ReadFor(20))
            break;
    }
    return SavedSizes().size() >= n;
}

// The pipe is drained before waitpid because a child blocked on a full pipe could not exit. The
// loop makes up to 600 reads of at most 100 ms, about a minute.
int GameProcess::SignalAndWait(int signal) {
    ::kill(pid, signal);
    // The pipe ends when the child has gone (it is the only writer): read everything it wrote.
    for (int i = 0; i < 600 && ReadFor(100); ++i) {
    }
    ::close(log);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

std::vector<long> GameProcess::SavedSizes() const {
    std::vector<long> sizes;
    // The pattern includes the newline, so a line that has only partly arrived is not counted yet.
    static const std::regex saved(R"(\[SaveManager\] Saved (\d+) bytes\n)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), saved); it != std::sregex_iterator();
         ++it)
        sizes.push_back(std::stol((*it)[1]));
    return sizes;
}

const std::string& OnePictureResources(std::string* levelId) {
    static std::string id;
    // The initialiser runs once per process and also fills id, so later calls return the same
    // folder and level id.
    static const std::string dir = [] {
        const fs::path source = TW_GAME_RESOURCES;
        const fs::path out =
            fs::temp_directory_path() / ("tintwork-one-picture-" + std::to_string(::getpid()));
        fs::remove_all(out);
        TestSupport::ScratchFolders::RemoveAtExit(out);
        fs::copy(source, out, fs::copy_options::recursive);
        uintmax_t largest = 0;
        for (const auto& entry : fs::directory_iterator(out / "levels")) {
            const std::string name = entry.path().filename().string();
            // The largest of the small levels: many regions to colour, quick frames in every build.
            if (name.size() > 6 && name.ends_with("_bytes") && entry.file_size() > largest &&
                entry.file_size() <= 20000) {
                largest = entry.file_size();
                id = name.substr(0, name.size() - 6);
            }
        }
        // The temporary stream closes at the end of this statement, so the catalogue is on disk
        // before the path is returned.
        std::ofstream(out / "catalogue.json")
            << R"({"categories":[{"displayName":"Test","levels":[{"levelFile":"levels/)" << id
            << R"(.txt","coinsToAward":5}]}]})";
        return out.string();
    }();
    if (levelId)
        *levelId = id;
    return dir;
}

std::string SlowColouringScript(const std::string& resources, const std::string& levelId) {
    const std::string command =
        std::string(TW_LEVEL_TOOL) + " play-script " + resources + "/levels/" + levelId + "_bytes";
    std::string taps;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
            taps.append(buf, n);
        ::pclose(pipe);
    }
    std::ostringstream script;
    // A first start asks for consent to personalised ads (and an interstitial may follow).
    script << "frames 10\nads-consent 0\nwait 0.6\nads-dismiss\nopen-level " << levelId
           << "\nwait 0.5\nads-dismiss\n";
    std::istringstream lines(taps);
    for (std::string line; std::getline(lines, line);) {
        // Other lines of the tool's script are dropped, as this script does its own opening and
        // quitting. Fifty taps add 200 frames and 5 seconds of pauses.
        if (line.starts_with("tap-colour") || line.starts_with("tap-picture"))
            script << line << "\nframes 4\npause 0.1\n";
    }
    script << "wait 1\nquit\n";
    return script.str();
}

} // namespace TestSupport
