// A save interrupted at any moment leaves the previous file or the new one: a child process saves
// in a loop and is killed with SIGKILL at random moments; after every kill the file must decode,
// parse and hold a consistent section whose counter is the last one saved or the one being saved.
// Four lanes run side by side, each with its own data directory, to keep the run short.
#include "DurabilityState.h"
#include "TempDataDir.h"
#include "save/SaveFileCodec.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// A save takes a few milliseconds in a sanitizer build; the random delay spans about two of them.
constexpr size_t PayloadBytes = 4 * 1024;
constexpr int Lanes = 4;
constexpr int RoundsPerLane = 55; // 220 kills in all

struct Child {
    pid_t pid = -1;
    int out = -1; // read end of the child's stdout
};

Child Spawn(const std::string& dataDir) {
    // Close-on-exec, so a child started by another lane never holds this lane's pipe open.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    std::string exe = TW_SAVE_DURABILITY_CHILD;
    std::string size = std::to_string(PayloadBytes);
    std::string dir = dataDir;
    char* argv[] = {exe.data(), dir.data(), size.data(), nullptr};
    Child child;
    if (posix_spawn(&child.pid, exe.c_str(), &actions, nullptr, argv, environ) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    child.out = fds[0];
    return child;
}

// Reads until the text holds a complete first line; false on timeout or end of output.
bool ReadFirstLine(int fd, std::string& text) {
    while (text.find('\n') == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20000) <= 0)
            return false;
        char buf[4096];
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            return false;
        text.append(buf, size_t(n));
    }
    return true;
}

void ReadToEnd(int fd, std::string& text) {
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        text.append(buf, size_t(n));
}

struct LaneResult {
    std::string failure; // empty when every round held
    int killedMidSave = 0;
};

LaneResult RunLane(const std::string& dataDir, unsigned seed) {
    LaneResult result;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicros(0, 6000);
    int64_t expected = 0; // the counter the file holds after the previous kill
    for (int round = 0; round < RoundsPerLane; ++round) {
        auto fail = [&](const std::string& why) {
            result.failure = "round " + std::to_string(round) + ": " + why;
            return result;
        };
        Child child = Spawn(dataDir);
        if (child.pid <= 0)
            return fail(std::string("cannot start ") + TW_SAVE_DURABILITY_CHILD);
        std::string output;
        const bool started = ReadFirstLine(child.out, output);
        if (started)
            std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        ReadToEnd(child.out, output);
        ::close(child.out);
        if (!started)
            return fail("the child did not start");
        const std::string first = output.substr(0, output.find('\n'));
        if (first != "R " + std::to_string(expected))
            return fail("the child read \"" + first + "\", not the state left behind (" +
                        std::to_string(expected) + ")");
        if (!WIFSIGNALED(status))
            return fail("the child ended on its own");

        // The last save announced as begun and the last announced as done.
        int64_t begun = expected, done = expected;
        std::istringstream lines(output);
        for (std::string tag; lines >> tag;) {
            int64_t n = 0;
            if (!(lines >> n))
                break; // a line cut short by the kill
            if (tag == "B")
                begun = n;
            else if (tag == "D")
                done = n;
        }
        if (begun != done)
            ++result.killedMidSave;

        auto bytes = TestSupport::TempDataDir::Read(dataDir + "/save.txt");
        if (!bytes) {
            if (done != 0) // only before the very first save has completed
                return fail("no save file");
            continue;
        }
        std::string why;
        auto document = Cobaltine::SaveFileCodec::DecodeDocument(*bytes, &why);
        if (!document)
            return fail("the file does not decode: " + why);
        if (!document->contains(TestSupport::DurabilitySaveId))
            return fail("the section is missing");
        auto counter =
            TestSupport::DurabilityCounter((*document)[TestSupport::DurabilitySaveId], PayloadBytes);
        if (!counter)
            return fail("the section is not consistent");
        if (*counter != done && *counter != begun)
            return fail("the file holds " + std::to_string(*counter) + ", last done " + std::to_string(done) +
                        ", last begun " + std::to_string(begun));
        expected = *counter;
    }
    return result;
}

} // namespace

TEST(SaveDurability, KilledWhileSavingLeavesThePreviousOrTheNewState) {
    std::array<TestSupport::TempDataDir, Lanes> dirs;
    std::array<LaneResult, Lanes> results;
    std::vector<std::thread> lanes;
    for (int i = 0; i < Lanes; ++i)
        lanes.emplace_back([&, i] { results[i] = RunLane(dirs[i].Path(), 20240611u + unsigned(i)); });
    for (auto& t : lanes)
        t.join();

    int killedMidSave = 0;
    for (int i = 0; i < Lanes; ++i) {
        EXPECT_EQ(results[i].failure, "") << "lane " << i;
        EXPECT_TRUE(dirs[i].FilesStartingWith("save.txt.damaged").empty()) << "lane " << i;
        killedMidSave += results[i].killedMidSave;
    }
    RecordProperty("KilledMidSave", killedMidSave);
    // The kills must have hit saves in progress, or the test shows nothing.
    EXPECT_GT(killedMidSave, Lanes * RoundsPerLane / 4);
}
