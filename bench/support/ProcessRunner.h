#pragma once
// Runs a program as a fresh process for the benchmarks that measure a whole process (cold starts,
// peak memory): spawned with its standard error discarded, waited for, its resource use read.
//
//   const BenchProcess::Result r = BenchProcess::Run({"/path/to/tintwork", "--headless"}, "presented");
//   if (r.ok) state.SetIterationTime(r.secondsToLine);
//
// With an awaited line, the child's standard output is read until that line arrives (the moment the
// child reached the point it announces, e.g. its first presented frame); otherwise it is discarded.
#include <chrono>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace BenchProcess {

struct Result {
    bool ok = false;          // ran, exited with status 0, and printed the awaited line (if any)
    double secondsToLine = 0; // from the spawn to the awaited line (0 without one)
    double secondsToExit = 0; // from the spawn to the exit
    double peakMegabytes = 0; // the child's peak resident set
};

inline Result Run(std::vector<std::string> args, const std::string& awaitedLine = {}) {
    Result result;
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2] = {-1, -1};
    if (!awaitedLine.empty() && pipe(out) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (awaitedLine.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0x1 /* O_WRONLY */, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0x1, 0);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    bool sawLine = awaitedLine.empty();
    if (!awaitedLine.empty()) {
        close(out[1]);
        // Read until the awaited line or the end of the output (the child exited or closed it).
        std::string text;
        char buffer[256];
        ssize_t n = 0;
        while (rc == 0 && !sawLine && (n = read(out[0], buffer, sizeof buffer)) > 0) {
            text.append(buffer, size_t(n));
            sawLine = text.find(awaitedLine + "\n") != std::string::npos;
            if (sawLine)
                result.secondsToLine = std::chrono::duration<double>(Clock::now() - start).count();
        }
        // The rest is drained, so the child never blocks on (or dies of) a full or closed pipe.
        while (rc == 0 && read(out[0], buffer, sizeof buffer) > 0) {
        }
        close(out[0]);
    }
    if (rc != 0)
        return result;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return result;
    result.secondsToExit = std::chrono::duration<double>(Clock::now() - start).count();
    result.peakMegabytes = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    result.ok = sawLine && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

} // namespace BenchProcess
