// The game binary: parses the flags and hands over to the composition root (app/AppMain).
#include "app/AppMain.h"
#include "app/CommandLine.h"

#include <cstdio>

int main(int argc, char** argv) {
    std::string error;
    const auto cl =
        Cobaltine::Tintwork::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!cl) {
        std::fprintf(stderr, "tintwork: %s\n%s", error.c_str(), Cobaltine::Tintwork::CommandLine::Usage());
        return 2;
    }
    if (cl->help) {
        std::printf("%s", Cobaltine::Tintwork::CommandLine::Usage());
        return 0;
    }
    return Cobaltine::Tintwork::RunApp(*cl);
}
