/*
 * Looks up programs in PATH and runs them in one of two ways: detached, with no wait for the
 * program to end, or captured, with its standard output read to the end. Both resolve the program
 * through Find and build the argument array before the child exists. StartDetached forks twice and
 * learns of a failed start through a pipe; Capture uses posix_spawn and judges the program by its
 * exit status.
 */
#include "share/DesktopProcess.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Cobaltine::Tintwork {
namespace {
bool IsExecutableFile(const std::string& path) {
    // Directories usually pass the X_OK test as well, so the regular file test is needed to keep
    // them out.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The array borrows the characters of path and args, so both must outlive it and stay unchanged.
// The closing null is how exec finds the end.
std::vector<char*> Argv(const std::string& path, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Writes all of n bytes, or fails; for the child's error report.
void WriteAll(int fd, const void* data, size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        // write may take fewer bytes than asked, so the loop moves on by what was taken. A signal
        // before any byte was written just means another try.
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        p += w;
        n -= size_t(w);
    }
}

// Repeats the wait when a signal interrupts it; otherwise the child would be left unreaped and
// status unset.
pid_t WaitFor(pid_t pid, int& status) {
    pid_t r;
    do {
        r = ::waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    return r;
}
} // namespace

std::optional<std::string> DesktopProcess::Find(const std::string& program) {
    if (program.empty())
        return std::nullopt;
    // As in a shell, a name with a slash is a path of its own and PATH is not searched.
    if (program.find('/') != std::string::npos)
        return IsExecutableFile(program) ? std::optional(program) : std::nullopt;
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // The <= lets a trailing colon count as a last, empty entry. After the final entry start is
    // size + 1, which ends the loop.
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        // An empty entry means the current directory. In "/usr/bin::/bin" the first entry ends at
        // 8; then start and end are both 9, which gives "."; the next starts at 10.
        const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
        if (const std::string candidate = dir + "/" + program; IsExecutableFile(candidate))
            return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

bool DesktopProcess::StartDetached(const std::string& program, const std::vector<std::string>& args,
                                   std::string& error) {
    const auto path = Find(program);
    if (!path) {
        error = program + " is not installed (not found in PATH)";
        return false;
    }
    // Everything the children need is made before forking: after fork only async-signal-safe calls.
    std::vector<char*> argv = Argv(*path, args);
    int report[2];
    // Close-on-exec keeps the pipe out of the started program, and is also what signals success:
    // the write end vanishes at exec.
    if (::pipe2(report, O_CLOEXEC) != 0) {
        error = std::string("cannot start ") + program + ": " + std::strerror(errno);
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        error = std::string("cannot start ") + program + ": " + std::strerror(errno);
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        // The first child starts a session and the program in a grandchild, then exits at once, so
        // the program is adopted by init and reaped there. The grandchild reports a failed exec
        // through the pipe; a successful exec closes it (close-on-exec) without a word.
        ::close(report[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild < 0) {
            const int e = errno;
            WriteAll(report[1], &e, sizeof e);
            ::_exit(1);
        }
        if (grandchild == 0) {
            const int devnull = ::open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                ::dup2(devnull, 0);
                ::dup2(devnull, 1);
                ::dup2(devnull, 2);
            }
            ::execve(argv[0], argv.data(), environ);
            // errno is saved at once, since the write that reports it could change it.
            const int e = errno;
            WriteAll(report[1], &e, sizeof e);
            ::_exit(127);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    int status = 0;
    // The first child exits right after its fork, so this wait is short and leaves no zombie. The
    // program itself is not waited for.
    WaitFor(child, status);
    int childErrno = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &childErrno, sizeof childErrno);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    // End of file (0 bytes) means exec succeeded, as the parent's own write end is closed by now.
    // A full int is the errno of the failed fork or exec.
    if (got == ssize_t(sizeof childErrno)) {
        error = std::string("cannot start ") + program + ": " + std::strerror(childErrno);
        return false;
    }
    return true;
}

std::optional<std::string> DesktopProcess::Capture(const std::string& program,
                                                   const std::vector<std::string>& args, std::string& error) {
    const auto path = Find(program);
    if (!path) {
        error = program + " is not installed (not found in PATH)";
        return std::nullopt;
    }
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        error = std::string("cannot run ") + program + ": " + std::strerror(errno);
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The duplicate on descriptor 1 does not inherit close-on-exec, so it survives into the
    // program while both original ends are closed there.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = Argv(*path, args);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // posix_spawn returns the error number instead of setting errno, so strerror is given spawned.
    if (spawned != 0) {
        ::close(out[0]);
        error = std::string("cannot run ") + program + ": " + std::strerror(spawned);
        return std::nullopt;
    }
    std::string text;
    char buffer[512];
    // Reads until the write ends are all closed. This comes before the wait: a program with more
    // output than the pipe holds would block, and waiting first would never end.
    for (;;) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, size_t(n));
    }
    ::close(out[0]);
    int status = 0;
    // Death by a signal or a non-zero exit status discards the text already read, so a caller
    // never gets partial output as a result.
    if (WaitFor(pid, status) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = program + " failed";
        return std::nullopt;
    }
    return text;
}

} // namespace Cobaltine::Tintwork
