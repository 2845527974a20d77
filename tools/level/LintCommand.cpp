// tintwork-level lint INPUT [--size N] [--min-radius PX] [--outline auto|none|RRGGBB]: what in a
// picture would make its level fail or look poor (PictureLint), one finding a line, at its place
// in the drawing: "INPUT:X,Y: kind: message", X and Y in the drawing's own units (an SVG's
// viewBox, a PNG's pixels), origin top-left. Exit 0 when there is nothing to report, 1 when there
// are findings, 2 when the picture cannot be read.
#include "CompilerArguments.h"
#include "Subcommand.h"

#include "authoring/PictureLint.h"
#include "common/Log.h"

#include <cstdio>
#include <ostream>

namespace LevelTool {
namespace {

constexpr size_t MaxInputBytes = 64u << 20;
// Findings listed per kind; the rest are counted.
constexpr size_t MaxListedPerKind = 40;

const char Usage[] =
    "usage: tintwork-level lint INPUT [--size N] [--min-radius PX] [--outline auto|none|RRGGBB]\n"
    "  --size N          the level size the picture is checked at (default 1024)\n"
    "  --min-radius PX   smallest inscribed radius of a region (default 3)\n"
    "  --outline MODE    the line colour: found automatically, none, or given\n";

std::string Coordinate(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0)
        s.resize(s.size() - 2);
    return s;
}

int RunLint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    auto parsed = ParsePictureArguments(args, {"size", "min-radius", "outline"}, {}, error);
    if (!parsed) {
        err << "tintwork-level lint: " << error << "\n" << Usage;
        return ExitUnusable;
    }
    const PictureArguments& a = *parsed;
    Authoring::CompileOptions options;
    if (!a.Int("size", 16, Authoring::InputLimits::MaxLevelSize, options.size, error) ||
        !a.Float("min-radius", 0.5f, 100.0f, options.minRadius, error)) {
        err << "tintwork-level lint: " << error << "\n" << Usage;
        return ExitUnusable;
    }
    if (!ReadOutlineOption(a, options)) {
        err << "tintwork-level lint: --outline takes auto, none or a colour RRGGBB\n";
        return ExitUnusable;
    }
    std::vector<uint8_t> bytes;
    if (!ReadInputFile(a.input, MaxInputBytes, bytes, error)) {
        err << "tintwork-level: " << a.input << ": " << error << "\n";
        return ExitUnusable;
    }
    Authoring::DrawingFrame frame;
    std::optional<Authoring::LintReport> report;
    {
        Cobaltine::LogCapture quiet;
        report = Authoring::PictureLint::Run(bytes.data(), bytes.size(), options, frame, error);
    }
    if (!report) {
        err << "tintwork-level: " << a.input << ": " << error << "\n";
        return ExitUnusable;
    }
    size_t ofKind = 0, hidden = 0;
    for (size_t i = 0; i < report->findings.size(); ++i) {
        const auto& f = report->findings[i];
        ofKind = i > 0 && report->findings[i - 1].kind == f.kind ? ofKind + 1 : 0;
        if (ofKind >= MaxListedPerKind) {
            ++hidden;
            continue;
        }
        out << a.input << ":" << Coordinate(f.drawingX) << "," << Coordinate(f.drawingY) << ": "
            << Authoring::PictureLint::KindName(f.kind) << ": " << f.message << "\n";
    }
    if (hidden > 0)
        out << a.input << ": ... and " << hidden << " more\n";
    out << a.input << ": " << report->findings.size()
        << (report->findings.size() == 1 ? " finding" : " findings") << " at " << report->width << " x "
        << report->height << " pixels, "
        << (report->outlined ? "outlined" : "no outline colour found (regions are inset)") << "\n";
    return report->findings.empty() ? ExitOk : ExitUnsound;
}

const Registrar registrar{{"lint", "INPUT [--size N] [--min-radius PX] [--outline MODE]",
                           "report what would make a picture fail or look poor (outline gaps, areas too "
                           "small to tap, slivers, near-duplicate colours), with the place of each",
                           RunLint}};

} // namespace
} // namespace LevelTool
