// tintwork-level compile INPUT --id ID --out DIR [options]: turns a flat-colour picture (PNG or
// SVG) into a level in the packaged-resource layout, DIR/levels/ID.txt and DIR/levels/ID_bytes.
// The level is checked (LevelChecks) before anything is written, and written atomically.
#include "CompilerArguments.h"
#include "PaletteOrder.h"
#include "Subcommand.h"

#include "authoring/CompileReport.h"
#include "authoring/LevelCompiler.h"
#include "authoring/LevelPackageWriter.h"
#include "authoring/PhotoQuantizer.h"
#include "common/Log.h"
#include "levels/LevelChecks.h"

#include <ostream>

namespace LevelTool {
namespace {

// 64 MB; ReadInputFile compares the file size with it before loading anything.
constexpr size_t MaxInputBytes = 64u << 20;

// The defaults quoted here are only text. Those in force come from CompileOptions, so a change
// there must be repeated here.
const char Usage[] =
    "usage: tintwork-level compile INPUT --id ID --out DIR [--size N] [--min-radius PX]\n"
    "         [--outline auto|none|RRGGBB] [--merge-delta DE] [--mix-delta DE] [--max-colors N]\n"
    "         [--gap PX] [--simplify PX] [--keep-slivers] [--photo N] [--report]\n"
    "  --size N          longest side of the level in pixels (default 1024; 0 keeps a PNG's size)\n"
    "  --min-radius PX   smallest inscribed radius of a region (default 3); smaller ones are merged\n"
    "  --outline MODE    the line colour: found automatically, none (regions are inset), or given\n"
    "  --merge-delta DE  art colours closer than this (delta E) are one palette colour (default 8)\n"
    "  --mix-delta DE    pixels farther than this from every colour are edge blends (default 12)\n"
    "  --max-colors N    most palette colours (default 60)\n"
    "  --gap PX          gap between regions (default 1.5 without outline, 0 with)\n"
    "  --simplify PX     outline simplification tolerance (default 0.35)\n"
    "  --keep-slivers    keep regions too thin to see at the fitted zoom (merged by default)\n"
    "  --photo N         a photo: reduce it to N colours (2 to 64; the game offers 12, 24, 36)\n"
    "                    with lines drawn between them before it is cut into regions\n"
    "  --report          print the quality figures and the time of every stage\n";

// Returns the status it was given, so a caller can report and leave in one statement.
int Fail(std::ostream& err, const std::string& where, const std::string& why, int status) {
    err << "tintwork-level: " << where << ": " << why << "\n";
    return status;
}

// Arguments are settled before the picture is read, and the level is checked before it is written.
// ExitUnusable covers everything up to a failed compile; ExitUnsound covers failed checks and a
// failed write.
int RunCompile(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    // These names must match the options read below: one listed here but not read would be
    // accepted and have no effect.
    auto parsed = ParsePictureArguments(args,
                                        {"id", "out", "size", "min-radius", "outline", "merge-delta",
                                         "mix-delta", "max-colors", "gap", "simplify", "photo"},
                                        {"report", "keep-slivers"}, error);
    if (!parsed) {
        err << "tintwork-level compile: " << error << "\n" << Usage;
        return ExitUnusable;
    }
    const PictureArguments& a = *parsed;
    if (!a.Has("id") || !a.Has("out")) {
        err << "tintwork-level compile: --id and --out are required\n" << Usage;
        return ExitUnusable;
    }
    // at() throws for a missing key, so the test above has to come first.
    const std::string id = a.values.at("id"), outDir = a.values.at("out");
    // Tested before any reading or compiling, so a bad id costs no work.
    if (!Authoring::LevelPackageWriter::IsValidId(id))
        return Fail(err, "compile",
                    "the level id \"" + id + "\" is not usable: use letters, digits, '_', '-' and '.'",
                    ExitUnusable);

    Authoring::CompileOptions options;
    // -1 lies outside the accepted 0 to 20, so a gap still negative after parsing means the option
    // was absent. options.gap is then left alone, while an explicit 0 is passed on.
    float gap = -1;
    // The chain stops at the first bad value, with error describing it. An absent option counts as
    // success and keeps the default already in options.
    if (!a.Int("size", 0, Authoring::InputLimits::MaxLevelSize, options.size, error) ||
        !a.Float("min-radius", 0.5f, 100.0f, options.minRadius, error) ||
        !a.Float("merge-delta", 0.0f, 100.0f, options.mergeDelta, error) ||
        !a.Float("mix-delta", 0.0f, 200.0f, options.mixDelta, error) ||
        !a.Int("max-colors", 1, 1000, options.maxColors, error) || !a.Float("gap", 0.0f, 20.0f, gap, error) ||
        !a.Float("simplify", 0.0f, 5.0f, options.simplifyTolerance, error) ||
        !a.Int("photo", Authoring::PhotoQuantizer::MinColors, Authoring::PhotoQuantizer::MaxColors,
               options.photoColors, error))
        return Fail(err, "compile", error, ExitUnusable);
    if (gap >= 0)
        options.gap = gap;
    options.keepSlivers = a.flags.count("keep-slivers") > 0;
    if (!ReadOutlineOption(a, options))
        return Fail(err, "compile", "--outline takes auto, none or a colour RRGGBB", ExitUnusable);

    std::vector<uint8_t> bytes;
    if (!ReadInputFile(a.input, MaxInputBytes, bytes, error))
        return Fail(err, a.input, error, ExitUnusable);

    // Declared outside the block so that the level outlives the log capture, which ends before
    // anything is reported below.
    std::optional<Authoring::CompiledLevel> level;
    {
        // The compiler logs its refusals; the tool reports them once, naming the input.
        Cobaltine::LogCapture quiet;
        level = Authoring::LevelCompiler(options).Compile(bytes.data(), bytes.size(), error);
    }
    if (!level)
        return Fail(err, a.input, error, ExitUnusable);

    // Quality figures are measured against the compiler's own palette order, before renumbering.
    std::optional<Authoring::QualityFigures> figures;
    if (a.flags.count("report"))
        figures = Authoring::CompileReport::Measure(*level);
    // Changes the level in place, so it has to precede the checks: they must see exactly what will
    // be written.
    PaletteOrder::SpreadNeighbours(level->level);

    const auto checks = Cobaltine::Tintwork::LevelChecks::Run(level->level);
    if (!checks.Sound()) {
        // Lists every issue, without the cap that the check command applies.
        for (const auto& issue : checks.issues)
            err << a.input << ": " << Cobaltine::Tintwork::LevelChecks::CheckName(issue.check) << ": "
                << issue.message << "\n";
        return Fail(err, a.input,
                    "the compiled level fails its checks (" + checks.Summary() + "); nothing written",
                    ExitUnsound);
    }
    // A failed write shares its exit status with failed checks; the message on stderr tells them
    // apart.
    if (!Authoring::LevelPackageWriter::Write(level->level, id, outDir, error))
        return Fail(err, outDir, error, ExitUnsound);

    // Printed only after the write has succeeded, so this line on stdout means the level is in
    // place.
    out << "levels/" << id << ": " << level->level.imageWidth << " x " << level->level.imageHeight << ", "
        << level->level.regions.size() << " regions, " << level->level.colors.size() << " colours\n";
    if (figures)
        out << Authoring::CompileReport::Format(*figures, *level);
    return ExitOk;
}

// Constructing this object at program start registers the command; nothing here calls RunCompile
// directly.
const Registrar registrar{
    {"compile", "INPUT --id ID --out DIR [options]",
     "compile a flat-colour picture (PNG or SVG) into a level descriptor and level file "
     "under DIR/levels (--report prints quality figures)",
     RunCompile}};

} // namespace
} // namespace LevelTool
