#pragma once
// Folders that one test process makes once and shares between its tests (a copy of the packaged
// resources, say). Each test runs in a process of its own, so a folder left behind by every process
// fills the temp directory by the gigabyte over a few runs of the suite: a registered folder is
// removed, with everything in it, when the process that registered it exits. A forked child that
// exits does not remove its parent's folders.
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

namespace TestSupport {

class ScratchFolders {
public:
    static void RemoveAtExit(std::filesystem::path folder) {
        ScratchFolders& all = Instance();
        std::lock_guard lock(all.mutex);
        all.folders.push_back(std::move(folder));
    }

    ScratchFolders(const ScratchFolders&) = delete;
    ScratchFolders& operator=(const ScratchFolders&) = delete;

private:
    ScratchFolders() = default;
    ~ScratchFolders() {
        if (::getpid() != owner)
            return;
        for (const auto& folder : folders) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }
    static ScratchFolders& Instance() {
        // Made before the first folder is registered, so it is destroyed after every test has ended.
        static ScratchFolders all;
        return all;
    }

    const pid_t owner = ::getpid();
    std::mutex mutex;
    std::vector<std::filesystem::path> folders;
};

} // namespace TestSupport
