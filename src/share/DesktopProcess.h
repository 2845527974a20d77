#pragma once
// Starting desktop helper programs without a shell: the program is looked up in PATH like a shell
// would, and its arguments reach it exactly as given (no word splitting, no expansion).
//
// StartDetached leaves the program running on its own (a new session, its standard streams on
// /dev/null, reaped by the system, never by us): the game neither waits for it nor leaves a
// zombie. Failing to find or to start the program is reported; what the program does later is not.
// Capture runs a short program to its end and returns what it wrote to its standard output.
#include <optional>
#include <string>
#include <vector>

namespace Cobaltine::Tintwork {

struct DesktopProcess {
    // The executable file PATH gives for program (a name with a slash is taken as it is); none when
    // there is none.
    static std::optional<std::string> Find(const std::string& program);
    // False, with the reason in error, when the program is missing or could not be started.
    static bool StartDetached(const std::string& program, const std::vector<std::string>& args,
                              std::string& error);
    // The standard output of a program that exited with status 0; none otherwise (reason in error).
    static std::optional<std::string> Capture(const std::string& program,
                                              const std::vector<std::string>& args, std::string& error);
};

} // namespace Cobaltine::Tintwork
