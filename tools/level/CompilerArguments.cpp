/*
 * Turns command-line words into checked values for the level compiler. ParsePictureArguments first
 * sorts the words into flags, option texts and one input path, without judging the texts. The Int
 * and Float methods and ReadOutlineOption later convert single texts, treating an absent option as
 * success and leaving its default in place. Failures come back as return values, with a message in
 * error where the function takes one.
 */
#include "CompilerArguments.h"

#include "authoring/CompileOptions.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace LevelTool {

std::optional<PictureArguments> ParsePictureArguments(const std::vector<std::string>& args,
                                                      const std::set<std::string>& valueOptions,
                                                      const std::set<std::string>& flagOptions,
                                                      std::string& error) {
    PictureArguments out;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A bare "--" or a word with a single dash is not an option here and counts as the input
        // path.
        if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            const std::string name = a.substr(2);
            if (flagOptions.count(name)) {
                out.flags.insert(name);
            } else if (valueOptions.count(name)) {
                if (i + 1 >= args.size()) {
                    error = "option " + a + " needs a value";
                    return std::nullopt;
                }
                // The next word is taken as it stands, even if it starts with "--": "--gap
                // --report" stores "--report" as the gap, which Float later refuses. A repeated
                // option keeps its last value.
                out.values[name] = args[++i];
            } else {
                error = "unknown option " + a;
                return std::nullopt;
            }
        } else if (out.input.empty()) {
            out.input = a;
        } else {
            error = "unexpected argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    if (out.input.empty()) {
        error = "no input picture given";
        return std::nullopt;
    }
    return out;
}

// out changes only on success. The whole text must be used up, so "12px" fails although 12 parses,
// and a number too large for int fails through ec.
bool PictureArguments::Int(const std::string& name, int min, int max, int& out, std::string& error) const {
    auto it = values.find(name);
    if (it == values.end())
        return true;
    int v = 0;
    const std::string& text = it->second;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) {
        error =
            "--" + name + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max);
        return false;
    }
    out = v;
    return true;
}

bool PictureArguments::Float(const std::string& name, float min, float max, float& out,
                             std::string& error) const {
    auto it = values.find(name);
    if (it == values.end())
        return true;
    float v = 0;
    const std::string& text = it->second;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars accepts "nan" and "inf". A NaN compares false with both bounds, so without
    // isfinite it would pass the range test.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < min || v > max) {
        error = "--" + name + " takes a number from " + std::to_string(min) + " to " + std::to_string(max);
        return false;
    }
    out = v;
    return true;
}

bool ReadInputFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string& error) {
    std::error_code ec;
    // The error_code overloads report through ec instead of throwing. A directory gets the same
    // message as a missing file.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "no such file";
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read the file: " + ec.message();
        return false;
    }
    // Compared before opening, so an oversized file is never loaded.
    if (size > maxBytes) {
        error = "the file is larger than " + std::to_string(maxBytes >> 20) + " MB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    // Replaces whatever bytes held. An empty file succeeds with no bytes, which the caller must
    // expect.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Takes six hex digits with or without "#": "#ff8000" gives 0xff8000. "0x12ab" has six characters
// but fails, because parsing stops at the x. rgb is untouched on failure.
bool ParseHexColor(const std::string& text, uint32_t& rgb) {
    const std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if (hex.size() != 6)
        return false;
    uint32_t v = 0;
    auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
    if (ec != std::errc() || end != hex.data() + hex.size())
        return false;
    rgb = v;
    return true;
}

// The two mode words are tried before a colour. outlineColor is written only when the text parses
// as one, so a refused value leaves options unchanged.
bool ReadOutlineOption(const PictureArguments& a, Authoring::CompileOptions& options) {
    using Authoring::OutlineMode;
    if (!a.Has("outline"))
        return true;
    const std::string& mode = a.values.at("outline");
    if (mode == "auto")
        options.outline = OutlineMode::Auto;
    else if (mode == "none")
        options.outline = OutlineMode::None;
    else if (ParseHexColor(mode, options.outlineColor))
        options.outline = OutlineMode::Given;
    else
        return false;
    return true;
}

} // namespace LevelTool
