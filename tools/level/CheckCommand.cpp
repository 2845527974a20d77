// tintwork-level check FILE: the parse plus the checks that play relies on (LevelChecks). Each
// problem goes to stderr on a line of its own; stdout gets the one-line summary.
#include "LevelFileInput.h"
#include "Subcommand.h"

#include "authoring/LevelGeometryReport.h"
#include "levels/LevelChecks.h"

#include <ostream>

namespace LevelTool {
namespace {
constexpr size_t MaxListedProblems = 100;

int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // --report (before or after FILE) adds the geometry figures of the level (authoring library).
    std::vector<std::string> files;
    bool withFigures = false;
    for (const std::string& a : args) {
        if (a == "--report")
            withFigures = true;
        else
            files.push_back(a);
    }
    if (files.size() != 1) {
        err << "usage: tintwork-level check FILE [--report]\n";
        return ExitUnusable;
    }
    const std::string& path = files[0];
    auto input = ReadLevelFile(path, err);
    if (!input)
        return ExitUnusable;
    auto report = Cobaltine::Tintwork::LevelChecks::Run(*input->data);
    for (size_t i = 0; i < report.issues.size() && i < MaxListedProblems; ++i)
        err << path << ": " << Cobaltine::Tintwork::LevelChecks::CheckName(report.issues[i].check) << ": "
            << report.issues[i].message << "\n";
    if (report.issues.size() > MaxListedProblems)
        err << path << ": ... and " << report.issues.size() - MaxListedProblems << " more\n";
    out << path << ": " << report.Summary() << "\n";
    if (withFigures) {
        constexpr double TappableRadius = 3.0;
        out << Authoring::LevelGeometryReport::Format(
            Authoring::LevelGeometryReport::Measure(*input->data, int64_t(input->bytes.size()),
                                                    TappableRadius),
            TappableRadius);
    }
    return report.Sound() ? ExitOk : ExitUnsound;
}

const Registrar registrar{
    {"check", "FILE [--report]",
     "parse a level file and check what play relies on (exit 1 when unsound); --report adds its figures",
     RunCheck}};
} // namespace
} // namespace LevelTool
