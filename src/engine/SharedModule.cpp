/*
 * Finds a symbol in a shared library by file name, searching a list of folders. Entry takes the
 * first folder that holds the file, opens that full path unless its handle is already in the map,
 * and then looks the symbol up in it. The folder override, the open handles and the reported
 * failures sit in one process-wide state. Each public method holds its mutex to the end, so a slow
 * first open makes other callers wait.
 */
#include "engine/SharedModule.h"

#include "common/Log.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#ifndef TW_BUILD_MODULES
#define TW_BUILD_MODULES ""
#endif

namespace Engine {
namespace {

namespace fs = std::filesystem;

struct State {
    std::mutex mutex;
    std::vector<std::string> dirs;     // empty: the defaults
    std::map<std::string, void*> open; // full path -> dlopen handle, never closed
    std::set<std::string> logged;      // "file" or "file:symbol" failures already reported
};

State& Modules() {
    static State* state = new State; // outlives every static destructor: workers may still look up
    return *state;
}

std::vector<std::string> DefaultDirs() {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty()) {
        out.push_back(exe.parent_path().string());
        // The ".." is folded as text, without touching the disk: /opt/app/bin/game gives
        // /opt/app/bin, then /opt/app/lib/tintwork.
        out.push_back((exe.parent_path() / ".." / "lib" / "tintwork").lexically_normal().string());
    }
    const std::string build = TW_BUILD_MODULES;
    // Skipped when it equals the executable's folder, which is already first in the list.
    if (!build.empty() && (out.empty() || out.front() != build))
        out.push_back(build);
    return out;
}

std::string Joined(const std::vector<std::string>& dirs) {
    std::string out;
    for (const std::string& d : dirs)
        out += (out.empty() ? "" : ", ") + d;
    return out.empty() ? "(nowhere)" : out;
}

} // namespace

std::vector<std::string> SharedModule::SearchDirs() {
    State& s = Modules();
    std::lock_guard lock(s.mutex);
    return s.dirs.empty() ? DefaultDirs() : s.dirs;
}

void SharedModule::SetSearchDirs(std::vector<std::string> dirs) {
    State& s = Modules();
    std::lock_guard lock(s.mutex);
    s.dirs = std::move(dirs);
    s.logged.clear();
}

void* SharedModule::Entry(const std::string& fileName, const char* symbol, std::string* why) {
    State& s = Modules();
    std::lock_guard lock(s.mutex);
    const std::vector<std::string> dirs = s.dirs.empty() ? DefaultDirs() : s.dirs;
    auto fail = [&](const std::string& key, const std::string& reason) -> void* {
        if (why)
            *why = reason;
        // insert reports true only for a key not yet in the set, so repeats stay out of the log
        // while why is still filled each time.
        if (s.logged.insert(key).second)
            Cobaltine::LogError("[Module] " + reason);
        return nullptr;
    };
    std::string path;
    for (const std::string& dir : dirs) {
        std::error_code ec;
        const fs::path candidate = fs::path(dir) / fileName;
        // With ec, a folder that cannot be examined counts as not holding the file instead of
        // throwing.
        if (fs::is_regular_file(candidate, ec)) {
            path = candidate.string();
            break;
        }
    }
    if (path.empty())
        return fail(fileName, "The module " + fileName + " is missing (looked in " + Joined(dirs) + ")");
    // A path not seen before gets a null slot here. The failure branch erases it, so a later call
    // tries to open again; handle refers into the map and must not be used after that erase.
    void*& handle = s.open[path];
    if (!handle) {
        // Local: the module's symbols stay its own, so two modules never bind to each other's copies.
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* error = dlerror();
            s.open.erase(path);
            return fail(fileName,
                        "The module " + path + " cannot be opened: " + (error ? error : "unknown error"));
        }
    }
    dlerror();
    void* entry = dlsym(handle, symbol);
    if (!entry)
        return fail(fileName + ":" + symbol, "The module " + path + " has no entry " + symbol);
    return entry;
}

} // namespace Engine
