// tintwork-preview --catalogue CATALOGUE.json --resources DIR --out SHEET.png
// Reads every level the catalogue names (descriptor, then its "_bytes" file, both under DIR) and
// writes one contact sheet. A level that cannot be read is drawn as a red cell with the reason,
// and the exit status is then 1, so a broken catalogue never passes unnoticed. Bad arguments or
// an unreadable catalogue: exit status 2.
#include "ContactSheet.h"

#include "levels/LevelFileParser.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

// An empty optional means the file could not be opened, while a file with no content gives an
// empty string, so callers can tell the two apart. Binary mode keeps the level bytes as they are
// on disk.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Resource paths come from the catalogue and descriptors: only plain relative paths are followed.
bool SafeRelative(const std::string& path) {
    // A backslash is refused outright because the loop below splits on / alone and would not see
    // it as a separator.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos)
        return false;
    size_t start = 0;
    // The test is <= so that a trailing slash is caught: for "a/" the second round starts at 2,
    // the size of the path, finds an empty part and refuses it. "a/../b" passes "a" and stops at
    // "..".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

// Each failure returns early with `error` set and `level` left null, which is what main tests. The
// id starts as the catalogue's path, so an early failure still has a label, and becomes the
// descriptor's own id once that has been read.
Preview::ContactSheet::Entry LoadEntry(const std::string& resources, const std::string& levelFile,
                                       bool locked) {
    Preview::ContactSheet::Entry entry;
    entry.id = levelFile;
    entry.locked = locked;
    if (!SafeRelative(levelFile)) {
        entry.error = "unsafe descriptor path";
        return entry;
    }
    auto descriptor = ReadFile(resources + "/" + levelFile);
    if (!descriptor) {
        entry.error = "missing descriptor " + levelFile;
        return entry;
    }
    // Exactly one line feed is accepted: "Fox\nart/fox" gives the id "Fox" and the file
    // "art/fox_bytes". A line feed after the second line counts as a second one and is refused.
    size_t lf = descriptor->find('\n');
    if (lf == std::string::npos || descriptor->find('\n', lf + 1) != std::string::npos) {
        entry.error = "descriptor is not two lines";
        return entry;
    }
    entry.id = descriptor->substr(0, lf);
    std::string binary = descriptor->substr(lf + 1) + "_bytes";
    // This path comes from the descriptor's content, so the earlier check on `levelFile` says
    // nothing about it. The test runs on the full name, suffix included, as that is what gets
    // opened.
    if (!SafeRelative(binary)) {
        entry.error = "unsafe level file path";
        return entry;
    }
    auto bytes = ReadFile(resources + "/" + binary);
    if (!bytes) {
        entry.error = "missing " + binary;
        return entry;
    }
    // The span only views `bytes`, which has to outlive the call.
    auto result = Cobaltine::Tintwork::LevelFileParser::Parse(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    if (!result.Ok()) {
        // Keeps the first line of the parser's message; without a line feed, find gives npos and
        // substr keeps it whole.
        entry.error = result.error.substr(0, result.error.find('\n'));
        return entry;
    }
    entry.level = std::move(result.data);
    return entry;
}

} // namespace

int main(int argc, char** argv) {
    std::string catalogue, resources, out;
    // Arguments are read in pairs, so a lone last one is not looked at here. An unknown flag is
    // skipped together with its value, and a repeated flag keeps its last value.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--catalogue")
            catalogue = argv[i + 1];
        else if (flag == "--resources")
            resources = argv[i + 1];
        else if (flag == "--out")
            out = argv[i + 1];
    }
    // argc counts the program name, so complete pairs make it odd: three flags with values give 7.
    // An even count means a flag without a value.
    if (argc % 2 == 0 || catalogue.empty() || resources.empty() || out.empty()) {
        std::fprintf(stderr,
                     "usage: tintwork-preview --catalogue CATALOGUE.json --resources DIR --out SHEET.png\n");
        return 2;
    }
    auto text = ReadFile(catalogue);
    if (!text) {
        std::fprintf(stderr, "tintwork-preview: cannot read %s\n", catalogue.c_str());
        return 2;
    }
    // The final false makes malformed JSON come back as a discarded value instead of an exception,
    // hence the is_discarded test before the document is used.
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("categories") ||
        !document["categories"].is_array()) {
        std::fprintf(stderr,
                     "tintwork-preview: %s is not a catalogue (an object with a \"categories\" array)\n",
                     catalogue.c_str());
        return 2;
    }

    Preview::ContactSheet sheet;
    int failures = 0, pictures = 0;
    for (const auto& category : document["categories"]) {
        Preview::ContactSheet::Category entry;
        entry.name = category.value("displayName", std::string("?"));
        if (category.contains("levels") && category["levels"].is_array()) {
            for (const auto& level : category["levels"]) {
                // A level that is not an object, or has no "levelFile", gets an empty path.
                // SafeRelative refuses that, so the level shows up as a failure instead of
                // vanishing from the sheet.
                std::string levelFile =
                    level.is_object() ? level.value("levelFile", std::string()) : std::string();
                // value() throws on anything but an object, so is_object has to come first.
                bool locked = level.is_object() && level.value("locked", false);
                auto loaded = LoadEntry(resources, levelFile, locked);
                if (level.is_object() && level.contains("detail") && level["detail"].is_string())
                    loaded.detail = level["detail"].get<std::string>();
                ++pictures;
                // Failed entries are counted but still added, so the sheet has a cell for them.
                // The message must be printed before `loaded` is moved from.
                if (!loaded.level) {
                    ++failures;
                    std::fprintf(stderr, "tintwork-preview: %s: %s\n", levelFile.c_str(),
                                 loaded.error.c_str());
                }
                entry.entries.push_back(std::move(loaded));
            }
        }
        sheet.Add(std::move(entry));
    }
    // The sheet is written even when levels failed, so status 1 can come with a finished PNG.
    if (!sheet.WritePng(out))
        return 1;
    std::printf("%s: %d pictures, %d unreadable\n", out.c_str(), pictures, failures);
    return failures == 0 ? 0 : 1;
}
