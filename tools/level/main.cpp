// tintwork-level SUBCOMMAND ARGS...: a dispatcher over the registered subcommands.
#include "Subcommand.h"

#include <algorithm>
#include <iostream>
#include <map>

namespace LevelTool {
namespace {
// The registrars are file-scope objects in several source files, whose order of construction is
// not fixed. A static inside a function is built on first use, so the map exists whichever
// registrar runs first.
std::map<std::string, Subcommand>& Registry() {
    static std::map<std::string, Subcommand> registry;
    return registry;
}

void PrintHelp(std::ostream& out) {
    out << "usage: tintwork-level SUBCOMMAND ARGS...\n\nsubcommands:\n";
    for (const Subcommand* s : Subcommands())
        out << "  " << s->name << " " << s->usage << "\n      " << s->summary << "\n";
    out << "\nexit status: 0 success, 1 the level is unsound, 2 unusable input or wrong arguments\n";
}
} // namespace

Registrar::Registrar(Subcommand subcommand) {
    // The name is copied out before subcommand is moved into the map. emplace keeps the first
    // entry if a name is registered twice.
    std::string name = subcommand.name;
    Registry().emplace(std::move(name), std::move(subcommand));
}

std::vector<const Subcommand*> Subcommands() {
    std::vector<const Subcommand*> out;
    // The pointers refer to entries inside the map and stay valid while those entries remain.
    for (const auto& [name, s] : Registry())
        out.push_back(&s);
    return out;
}

} // namespace LevelTool

int main(int argc, char** argv) {
    using namespace LevelTool;
    // With argc 1 both ends are argv + 1 and the list is empty; with argc 4 it holds the last two
    // arguments.
    std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
    std::string name = argc >= 2 ? argv[1] : "";
    if (name == "help" || name == "--help" || name == "-h") {
        PrintHelp(std::cout);
        return ExitOk;
    }
    for (const Subcommand* s : Subcommands())
        if (s->name == name)
            return s->run(args, std::cout, std::cerr);
    if (!name.empty())
        std::cerr << "tintwork-level: unknown subcommand \"" << name << "\"\n\n";
    PrintHelp(std::cerr);
    return ExitUnusable;
}
