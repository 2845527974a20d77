// tintwork-level check FILE: the parse plus the checks that play relies on (LevelChecks). Each
// problem goes to stderr on a line of its own; stdout gets the one-line summary.
#include "LevelFileInput.h"
#include "Subcommand.h"

#include "levels/LevelChecks.h"

#include <ostream>

namespace LevelTool {
namespace {
constexpr size_t MaxListedProblems = 100;

int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "usage: tintwork-level check FILE\n";
        return ExitUnusable;
    }
    auto input = ReadLevelFile(args[0], err);
    if (!input)
        return ExitUnusable;
    auto report = Cobaltine::Tintwork::LevelChecks::Run(*input->data);
    for (size_t i = 0; i < report.issues.size() && i < MaxListedProblems; ++i)
        err << args[0] << ": " << Cobaltine::Tintwork::LevelChecks::CheckName(report.issues[i].check) << ": "
            << report.issues[i].message << "\n";
    if (report.issues.size() > MaxListedProblems)
        err << args[0] << ": ... and " << report.issues.size() - MaxListedProblems << " more\n";
    out << args[0] << ": " << report.Summary() << "\n";
    return report.Sound() ? ExitOk : ExitUnsound;
}

const Registrar registrar{
    {"check", "FILE", "parse a level file and check what play relies on (exit 1 when unsound)", RunCheck}};
} // namespace
} // namespace LevelTool
