/*
 * Turns the argument list into a CommandLine, or into nothing plus a one-line reason. Parse works
 * in two stages: a pass over the arguments fills the fields and stops at the first bad flag or
 * value, then checks on the finished fields refuse combinations that do not go together. The
 * checks wait for the end of the pass so that the order of the flags does not matter. A value flag
 * given twice keeps its last value.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace Cobaltine::Tintwork {

namespace {
// Each number must fill its side of the first x completely. For 540x960 the first parse has to
// stop at offset 3 and the second at the end of the text, so 540x960px and 540x960x2 fail on the
// second pointer, and x960 fails for want of digits. w and h may already be overwritten when this
// returns false.
bool ParseSize(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string::npos)
        return false;
    const char* b = s.data();
    auto [p1, e1] = std::from_chars(b, b + x, w);
    auto [p2, e2] = std::from_chars(b + x + 1, b + s.size(), h);
    // Bounded so a typo cannot ask for a gigantic surface.
    return e1 == std::errc() && e2 == std::errc() && p1 == b + x && p2 == b + s.size() && w >= 16 &&
           h >= 16 && w <= 8192 && h <= 8192;
}
} // namespace

const char* CommandLine::Usage() {
    return "Usage: tintwork [--headless] [--size WxH] [--resources DIR] [--data-dir DIR]\n"
           "                [--script FILE] [--scene NAME] [--level PATH]\n"
           "  --level PATH   play one level on its own: a level descriptor, a binary level file,\n"
           "                 or the id of a packaged level (\"fox\")\n"
           "  --export-png FILE  writes the picture of --level as it is now to a PNG file and exits\n"
           "  --export-gif FILE  writes the time-lapse of --level (the order you coloured it in, from\n"
           "                 the save in the data folder) as an animated GIF and exits; 512 px on the\n"
           "                 long side, or fitted into --size WxH\n"
           "  --export-frames DIR  the same time-lapse as numbered PNG frames in a folder\n"
           "  --import FILE  makes a level of your own picture (PNG, JPEG or SVG); with --headless\n"
           "                 prints where it went and exits, otherwise opens it to colour\n"
           "  --photo N      with --import: a photo in N colours (12, 24 or 36 suit most photos)\n"
           "  --art          with --import: flat art, however many colours it has\n"
           "  --remove-import ID  deletes one of your imported levels\n"
           "  --boot-probe URL, --boot-document URL  the boot scene's connectivity probe and remote\n"
           "                 ad document (the desktop uses none and goes straight to the game)\n"
           "  --autosave-delay S  seconds of play from a change to the autosave (default 2, 0: none)\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as it is, leading dashes included, and advances i so that the
        // loop does not read it again as a flag. a still refers to the flag, so later messages can
        // name it.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Does not end the pass: a bad argument after it still makes Parse fail.
            c.help = true;
        } else if (a == "--size") {
            if (!value(v))
                return std::nullopt;
            // Kept apart from the numbers, since a typed 540x960 looks the same as the defaults.
            c.sizeGiven = true;
            if (!ParseSize(v, c.width, c.height)) {
                error = "--size wants WIDTHxHEIGHT (16..8192 each), not " + v;
                return std::nullopt;
            }
        } else if (a == "--resources") {
            if (!value(v))
                return std::nullopt;
            c.resources = v;
        } else if (a == "--data-dir") {
            if (!value(v))
                return std::nullopt;
            c.dataDir = v;
        } else if (a == "--script") {
            if (!value(v))
                return std::nullopt;
            c.script = v;
        } else if (a == "--level") {
            if (!value(v))
                return std::nullopt;
            c.level = v;
        } else if (a == "--export-png") {
            if (!value(v))
                return std::nullopt;
            c.exportPng = v;
        } else if (a == "--export-gif" || a == "--export-frames") {
            if (!value(v))
                return std::nullopt;
            // An optional holding an empty string would still count as given, in the checks below
            // and in Exporting.
            if (v.empty()) {
                error = a + " needs a file or folder name";
                return std::nullopt;
            }
            (a == "--export-gif" ? c.exportGif : c.exportFrames) = v;
        } else if (a == "--import") {
            if (!value(v))
                return std::nullopt;
            c.importFile = v;
        } else if (a == "--remove-import") {
            if (!value(v))
                return std::nullopt;
            c.removeImport = v;
        } else if (a == "--art") {
            c.art = true;
        } else if (a == "--photo") {
            if (!value(v))
                return std::nullopt;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), c.photoColors);
            // The lower bound also keeps 0 free to mean that --photo was not given, which the
            // checks after the loop rely on.
            if (ec != std::errc() || end != v.data() + v.size() || c.photoColors < 2 || c.photoColors > 64) {
                error = "--photo wants a number of colours from 2 to 64, not " + v;
                return std::nullopt;
            }
        } else if (a == "--boot-probe" || a == "--boot-document") {
            if (!value(v))
                return std::nullopt;
            (a == "--boot-probe" ? c.bootProbe : c.bootDocument) = v;
        } else if (a == "--autosave-delay") {
            if (!value(v))
                return std::nullopt;
            float seconds = -1;
            auto [p, e] = std::from_chars(v.data(), v.data() + v.size(), seconds);
            // The range is negated because from_chars reads nan as a float: comparisons with NaN
            // are false, so this form refuses it, while seconds < 0 || seconds > 3600 would let it
            // through. inf fails the upper bound.
            if (e != std::errc() || p != v.data() + v.size() || !(seconds >= 0 && seconds <= 3600)) {
                error = "--autosave-delay wants seconds (0..3600), not " + v;
                return std::nullopt;
            }
            // Stored as an optional, so an explicit 0 (no autosave) stays distinct from no flag at
            // all.
            c.autosaveDelay = seconds;
        } else if (a == "--scene") {
            if (!value(v))
                return std::nullopt;
            c.scene = v;
        } else {
            error = "unknown argument " + a;
            return std::nullopt;
        }
    }
    // When both flags come without an import, the message names --art.
    if ((c.photoColors > 0 || c.art) && !c.importFile) {
        error = c.art ? "--art needs --import" : "--photo needs --import";
        return std::nullopt;
    }
    if (c.photoColors > 0 && c.art) {
        error = "--photo and --art cannot be combined";
        return std::nullopt;
    }
    if (c.importFile && (c.level || c.removeImport)) {
        error = "--import cannot be combined with --level or --remove-import";
        return std::nullopt;
    }
    if (c.exportPng && !c.level) {
        error = "--export-png needs --level";
        return std::nullopt;
    }
    // Both exports may be asked for in one run; without a level the message then names
    // --export-gif.
    if ((c.exportGif || c.exportFrames) && !c.level) {
        error = c.exportGif ? "--export-gif needs --level" : "--export-frames needs --level";
        return std::nullopt;
    }
    return c;
}

} // namespace Cobaltine::Tintwork
