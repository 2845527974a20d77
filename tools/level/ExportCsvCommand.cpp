// tintwork-level export-csv INPUT --id ID --out DIR [options]: the CSV level export driven from a
// picture. The picture is decoded (PNG or SVG), trimmed to its opaque pixels, reduced to a grid
// of at most --size cells a side (nearest pixel, so flat colours stay exact), grouped into a
// palette by L*a*b* distance and written to DIR/<filename or ID>.csv.
#include "CompilerArguments.h"
#include "Subcommand.h"

#include "authoring/CompileOptions.h"
#include "authoring/PictureDecoder.h"
#include "authoring/TextureUtilities.h"

#include <filesystem>
#include <ostream>
#include <stdexcept>

namespace LevelTool {
namespace {

// 64u << 20 is 67,108,864 bytes, the most that ReadInputFile is asked to accept.
constexpr size_t MaxInputBytes = 64u << 20;
// Upper bound for --size. It holds a grid to 1024 x 1024 = 1,048,576 cells, the same number as the
// upper bound given to --blank-index below (1 << 20).
constexpr int MaxGrid = 1024;

const char Usage[] = "usage: tintwork-level export-csv INPUT --id ID --out DIR [--size N] [--threshold DE]\n"
                     "         [--blank-index N | --blank-color RRGGBB] [--locked COINS] [--award COINS]\n"
                     "         [--filename NAME]\n"
                     "  --size N            longest side of the grid in cells (default 64)\n"
                     "  --threshold DE      colours within this delta E join a palette item (default 10)\n"
                     "  --blank-index N     the palette item written as -1 (default none)\n"
                     "  --blank-color HEX   the palette item nearest to this colour is the blank item\n"
                     "  --locked COINS      the level is locked and costs COINS to unlock\n"
                     "  --award COINS       completing the level awards COINS\n"
                     "  --filename NAME     file name without .csv (default the id)\n";

// Nearest-pixel reduction: cell (x, y) takes the source pixel under its centre.
Engine::Image Grid(const Engine::Image& source, int longest) {
    // A picture that already fits is returned as it is, so small pictures are never enlarged.
    if (std::max(source.Width(), source.Height()) <= longest)
        return source;
    // One scale serves both sides, which keeps the proportions: 200 x 50 with longest 64 gives
    // 0.32, hence 64 x 16.
    const double scale = double(longest) / std::max(source.Width(), source.Height());
    // Adding 0.5 before the cast rounds to the nearest cell. The lower bound of 1 keeps a very
    // thin picture from losing a side: 1000 x 3 at 64 would give int(0.192 + 0.5) = 0 rows.
    const int w = std::max(1, int(source.Width() * scale + 0.5)),
              h = std::max(1, int(source.Height() * scale + 0.5));
    Engine::Image grid(w, h);
    // Each cell copies one source pixel and nothing is averaged, so no new colours arise for the
    // palette. With 200 columns reduced to 64, cell 0 reads column int(0.5 * 200 / 64) = 1 and
    // cell 63 reads column 198. The min calls keep the index inside the picture.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            grid.SetPixel(
                x, y,
                source.GetPixel(std::min(source.Width() - 1, int((x + 0.5) * source.Width() / w)),
                                std::min(source.Height() - 1, int((y + 0.5) * source.Height() / h))));
    return grid;
}

// Options are checked before the input is read, so a wrong argument costs no decoding. After that
// the picture passes through decode, trim, grid, palette and export, and each failing step returns
// its own exit status.
int RunExportCsv(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    // The flag set is empty because each option of this subcommand takes a value.
    auto parsed = ParsePictureArguments(
        args, {"id", "out", "size", "threshold", "blank-index", "blank-color", "locked", "award", "filename"},
        {}, error);
    if (!parsed) {
        err << "tintwork-level export-csv: " << error << "\n" << Usage;
        return ExitUnusable;
    }
    const PictureArguments& a = *parsed;
    if (!a.Has("id") || !a.Has("out")) {
        err << "tintwork-level export-csv: --id and --out are required\n" << Usage;
        return ExitUnusable;
    }
    // These match the defaults in the usage text. A blankIndex of -1 means that no palette item is
    // blank.
    int size = 64, blankIndex = -1, locked = 0, award = 0;
    float threshold = 10.0f;
    // The || chain stops at the first option that fails, so error describes that one. The coin
    // limit 1 << 30 still fits in an int.
    if (!a.Int("size", 1, MaxGrid, size, error) || !a.Float("threshold", 0.0f, 200.0f, threshold, error) ||
        !a.Int("blank-index", -1, 1 << 20, blankIndex, error) ||
        !a.Int("locked", 0, 1 << 30, locked, error) || !a.Int("award", 0, 1 << 30, award, error)) {
        err << "tintwork-level export-csv: " << error << "\n";
        return ExitUnusable;
    }
    uint32_t blankColor = 0;
    if (a.Has("blank-color") && !ParseHexColor(a.values.at("blank-color"), blankColor)) {
        err << "tintwork-level export-csv: --blank-color takes a colour RRGGBB\n";
        return ExitUnusable;
    }

    std::vector<uint8_t> bytes;
    if (!ReadInputFile(a.input, MaxInputBytes, bytes, error)) {
        err << "tintwork-level: " << a.input << ": " << error << "\n";
        return ExitUnusable;
    }
    // Only an SVG is decoded with --size as its size argument; other formats pass 0 and are
    // brought down to the limit by Grid alone.
    const bool svg = Authoring::PictureDecoder::Detect(bytes.data(), bytes.size()) ==
                     Authoring::PictureDecoder::Format::Svg;
    auto picture = Authoring::PictureDecoder::Decode(bytes.data(), bytes.size(), svg ? size : 0, error);
    if (!picture) {
        err << "tintwork-level: " << a.input << ": " << error << "\n";
        return ExitUnusable;
    }
    try {
        // Trimming comes first so that transparent margins neither count towards the longest side
        // nor use up cells.
        const Engine::Image grid = Grid(TextureUtilities::TrimAlpha(*picture), size);
        std::vector<PaletteItem> palette = TextureUtilities::ExtractPalette(grid, threshold);
        // --blank-color is applied after --blank-index and replaces its value when both are given.
        // The colour is split into bytes, so FF8000 becomes 255, 128, 0.
        if (a.Has("blank-color")) {
            float diff;
            const PaletteItem* blank = TextureUtilities::GetClosestPaletteItem(
                Cobaltine::RgbaColor::FromBytes(int(blankColor >> 16), int(blankColor >> 8 & 0xFF),
                                                int(blankColor & 0xFF)),
                palette, diff);
            // The subtraction turns the returned pointer into an index, which requires it to point
            // into this palette vector. A null result means no blank item.
            blankIndex = blank ? int(blank - palette.data()) : -1;
        }
        const std::string filename = a.Has("filename") ? a.values.at("filename") : "";
        // The locked and award switches are derived from the amounts, so --locked 0 gives the same
        // result as leaving the option out.
        TextureUtilities::ExportTextureToFile(a.values.at("id"), grid.Width(), grid.Height(), palette,
                                              a.values.at("out"), filename, blankIndex, locked > 0, locked,
                                              award > 0, award);
        // The fallback to the id is repeated here only to report the file name; the export itself
        // receives the possibly empty filename.
        const std::string name = filename.empty() ? a.values.at("id") : filename;
        out << a.values.at("out") << "/" << name << ".csv: " << grid.Width() << " x " << grid.Height() << ", "
            << palette.size() << " palette items" << (blankIndex >= 0 ? " (one blank)" : "") << "\n";
    } catch (const std::invalid_argument& e) {
        // std::invalid_argument derives from std::exception, so its handler has to come first. It
        // is reported against the input with ExitUnusable, while other exceptions are reported
        // against the output directory with ExitUnsound.
        err << "tintwork-level: " << a.input << ": " << e.what() << "\n";
        return ExitUnusable;
    } catch (const std::exception& e) {
        err << "tintwork-level: " << a.values.at("out") << ": " << e.what() << "\n";
        return ExitUnsound;
    }
    return ExitOk;
}

const Registrar registrar{
    {"export-csv", "INPUT --id ID --out DIR [options]",
     "export a picture as the CSV level text: a grid of palette indices and the palette", RunExportCsv}};

} // namespace
} // namespace LevelTool
