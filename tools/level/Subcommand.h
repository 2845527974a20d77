#pragma once
// The subcommands of tintwork-level. Each lives in a file of its own and registers itself with a
// file-scope registrar:
//
//   static const LevelTool::Registrar registrar{{"inspect", "FILE", "print a level file as JSON",
//   RunInspect}};
//
// Exit statuses shared by every subcommand: 0 success, 1 the input is unsound (a check failed),
// 2 the input cannot be used (unreadable, does not parse) or the arguments are wrong.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace LevelTool {

constexpr int ExitOk = 0;
constexpr int ExitUnsound = 1;
constexpr int ExitUnusable = 2;

struct Subcommand {
    std::string name;
    std::string usage;   // the arguments, e.g. "FILE"
    std::string summary; // one line for the help text
    // args excludes the program and subcommand names.
    std::function<int(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)> run;
};

// Every registered subcommand, sorted by name.
std::vector<const Subcommand*> Subcommands();

struct Registrar {
    explicit Registrar(Subcommand subcommand);
};

} // namespace LevelTool
