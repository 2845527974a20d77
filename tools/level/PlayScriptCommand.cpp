// tintwork-level play-script FILE [--shots PREFIX]: writes to stdout a script for the game's level
// preview (tintwork --level FILE --script SCRIPT) that selects each colour and taps every region,
// ending with a check that the picture is finished. With --shots it takes screenshots at the start,
// half way and at the end.
#include "LevelFileInput.h"
#include "Subcommand.h"

#include "picture/PreviewScript.h"

#include <ostream>

namespace LevelTool {
namespace {

int RunPlayScript(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string file, shots;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--shots" && i + 1 < args.size())
            shots = args[++i];
        else if (file.empty() && args[i].rfind("--", 0) != 0)
            file = args[i];
        else {
            err << "usage: tintwork-level play-script FILE [--shots PREFIX]\n";
            return ExitUnusable;
        }
    }
    if (file.empty()) {
        err << "usage: tintwork-level play-script FILE [--shots PREFIX]\n";
        return ExitUnusable;
    }
    auto input = ReadLevelFile(file, err);
    if (!input)
        return ExitUnusable;
    const auto targets = Cobaltine::Tintwork::PreviewScript::Targets(*input->data);
    size_t colourable = 0;
    for (const auto& region : input->data->regions)
        colourable += region.colorIndex >= 0;
    if (targets.size() != colourable) {
        err << "tintwork-level: " << file << ": " << colourable - targets.size()
            << " colourable regions have no pixel a tap can colour\n";
        return ExitUnsound;
    }
    out << Cobaltine::Tintwork::PreviewScript::ColourEveryRegion(*input->data, shots);
    return ExitOk;
}

const Registrar registrar{{"play-script", "FILE [--shots PREFIX]",
                           "write a preview script that colours every region of a level", RunPlayScript}};

} // namespace
} // namespace LevelTool
