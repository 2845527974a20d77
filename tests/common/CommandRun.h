#pragma once
// A command of this build (the level tool, the game binary) run through the shell by a test: its
// standard output, its standard error and its exit status, read after it has exited.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace TestSupport {

struct CommandRun {
    int status = -1; // the exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs command with its standard error written to errPath (a file the test owns, read back into
// err); an empty errPath leaves standard error where the command line sends it.
inline CommandRun RunCommand(const std::string& command, const std::string& errPath = "") {
    CommandRun run;
    FILE* pipe = ::popen((errPath.empty() ? command : command + " 2>" + errPath).c_str(), "r");
    if (!pipe)
        return run;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
        run.out.append(buf, n);
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (!errPath.empty()) {
        std::ifstream in(errPath, std::ios::binary);
        run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return run;
}

} // namespace TestSupport
