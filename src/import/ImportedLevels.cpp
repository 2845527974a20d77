/*
 * Keeps the list of imported levels in memory in step with an index file and two files per level
 * on disk. Add and Remove build a changed copy of the list, write it with WriteIndex and only then
 * replace the one in memory, so a failed index write leaves memory as it was. Load has to run
 * before either of them, because the index is written whole from the list in memory.
 */
#include "import/ImportedLevels.h"

#include "authoring/LevelPackageWriter.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Cobaltine::Tintwork {

namespace fs = std::filesystem;

namespace {
constexpr size_t MaxIndexBytes = 4u << 20;
// Limits only the part taken from the file name; the prefix and a number such as "-2" come on top.
constexpr size_t MaxIdStem = 40;
} // namespace

ImportedLevels::ImportedLevels(const std::string& dataDir)
    : root((fs::path(dataDir) / FolderName).string()) {}

std::string ImportedLevels::DescriptorPath(const std::string& id) const {
    return (fs::path(root) / "levels" / (id + ".txt")).string();
}

std::string ImportedLevels::LevelFilePath(const std::string& id) const {
    return (fs::path(root) / "levels" / (id + "_bytes")).string();
}

// The pointer leads into the list itself, so it must not be kept across a Load, Add or Remove.
const ImportedLevel* ImportedLevels::Find(const std::string& id) const {
    for (const ImportedLevel& level : levels)
        if (level.id == id)
            return &level;
    return nullptr;
}

bool ImportedLevels::Load(std::string& error) {
    levels.clear();
    const fs::path index = fs::path(root) / IndexName;
    std::error_code ec;
    if (!fs::exists(index, ec))
        return true;
    // The size is checked before reading, so an oversized file is never pulled into memory.
    if (fs::file_size(index, ec) > MaxIndexBytes || ec) {
        error = "the list of imported pictures (" + index.string() + ") is too large or unreadable";
        return false;
    }
    std::ifstream in(index, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With exceptions switched off, a syntax error gives a discarded value, which the next test
    // turns into an error message.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("levels") || !json["levels"].is_array()) {
        error = "the list of imported pictures (" + index.string() + ") is damaged; it is left as it is";
        return false;
    }
    for (const nlohmann::json& e : json["levels"]) {
        if (!e.is_object() || levels.size() >= MaxLevels)
            continue;
        ImportedLevel level;
        level.id = e.value("id", "");
        // The id is checked before it becomes part of a path. Find sees the entries read so far,
        // so of two entries with the same id the first stays.
        if (!Authoring::LevelPackageWriter::IsValidId(level.id) || Find(level.id) ||
            !fs::exists(LevelFilePath(level.id), ec))
            continue;
        level.name = e.value("name", level.id);
        level.source = e.value("source", "");
        level.mode = e.value("mode", "art");
        level.photoColors = e.value("photoColors", 0);
        level.width = e.value("width", 0);
        level.height = e.value("height", 0);
        level.regions = e.value("regions", 0);
        level.colors = e.value("colors", 0);
        level.importedAt = e.value("importedAt", int64_t(0));
        levels.push_back(std::move(level));
    }
    return true;
}

// Letters are lowered and each run of other characters becomes one dash, with none at the start:
// "Cat  (2).PNG" has the stem "Cat  (2)" and gives "my-cat-2", or "my-cat-2-2" when that is taken.
std::string ImportedLevels::NewId(const std::string& fileName) const {
    std::string stem;
    for (char c : fs::path(fileName).stem().string()) {
        if (stem.size() >= MaxIdStem)
            break;
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            stem += c;
        else if (c >= 'A' && c <= 'Z')
            stem += char(c - 'A' + 'a');
        else if (!stem.empty() && stem.back() != '-')
            stem += '-';
    }
    // A dash can be left at the end by a closing bracket or by the length limit.
    while (!stem.empty() && stem.back() == '-')
        stem.pop_back();
    // Reached when the name has no ASCII letter or digit at all.
    if (stem.empty())
        stem = "picture";
    const std::string base = std::string(IdPrefix) + stem;
    std::error_code ec;
    std::string id = base;
    // The disk is asked as well as the list, since files can remain without an entry, and a new
    // level must not take over their names.
    for (int n = 2; Find(id) || fs::exists(LevelFilePath(id), ec) || fs::exists(DescriptorPath(id), ec); ++n)
        id = base + "-" + std::to_string(n);
    return id;
}

// Takes the list as a parameter so that callers can write the new state before adopting it.
bool ImportedLevels::WriteIndex(const std::vector<ImportedLevel>& list, std::string& error) const {
    nlohmann::ordered_json json;
    json["version"] = 1;
    json["levels"] = nlohmann::ordered_json::array();
    for (const ImportedLevel& l : list)
        json["levels"].push_back({{"id", l.id},
                                  {"name", l.name},
                                  {"source", l.source},
                                  {"mode", l.mode},
                                  {"photoColors", l.photoColors},
                                  {"width", l.width},
                                  {"height", l.height},
                                  {"regions", l.regions},
                                  {"colors", l.colors},
                                  {"importedAt", l.importedAt}});
    // Names come from file names, which need not be UTF-8: replace what is not.
    const std::string text = json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::error_code ec;
    fs::create_directories(root, ec);
    return Authoring::LevelPackageWriter::WriteAtomically((fs::path(root) / IndexName).string(), text.data(),
                                                          text.size(), error);
}

bool ImportedLevels::Add(const LevelFileData& level, const ImportedLevel& entry, std::string& error) {
    if (!Authoring::LevelPackageWriter::IsValidId(entry.id) || Find(entry.id)) {
        error = "the level id \"" + entry.id + "\" is not usable or already taken";
        return false;
    }
    if (levels.size() >= MaxLevels) {
        error = "there are already " + std::to_string(MaxLevels) + " imported pictures; delete some first";
        return false;
    }
    if (!Authoring::LevelPackageWriter::Write(level, entry.id, root, error))
        return false;
    // From here a failure has to take back the level files just written; the list in memory is
    // still the old one.
    std::vector<ImportedLevel> next = levels;
    next.push_back(entry);
    if (!WriteIndex(next, error)) {
        std::error_code ec;
        fs::remove(DescriptorPath(entry.id), ec);
        fs::remove(LevelFilePath(entry.id), ec);
        return false;
    }
    levels = std::move(next);
    return true;
}

bool ImportedLevels::Remove(const std::string& id, std::string& error) {
    if (!Find(id)) {
        error = "no imported picture has the id \"" + id + "\"";
        return false;
    }
    std::vector<ImportedLevel> next;
    for (const ImportedLevel& l : levels)
        if (l.id != id)
            next.push_back(l);
    // The index goes first: a level file without an entry is only unused space.
    if (!WriteIndex(next, error))
        return false;
    levels = std::move(next);
    // Errors are ignored on purpose: the entry is already gone, Load goes by the index alone, and
    // NewId avoids the names of leftover files.
    std::error_code ec;
    fs::remove(DescriptorPath(id), ec);
    fs::remove(LevelFilePath(id), ec);
    return true;
}

} // namespace Cobaltine::Tintwork
