#pragma once
// The levels made from the player's own pictures, kept in the data folder (never in the packaged
// catalogue): <data>/imported/levels/<id>.txt (the descriptor) and <id>_bytes (the level file),
// in the packaged-resource layout, and <data>/imported/index.json listing them in the order they
// were imported. Every file is written through a temporary file and a rename, level files before
// the index that names them, so a crash leaves either the old list or the new one.
// Not thread-safe: one owner (the import worker hands its results back to that owner).
#include "levels/LevelFileData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Cobaltine::Tintwork {

struct ImportedLevel {
    std::string id;     // level id and save key: "my-" then letters, digits, '-' (LevelPackageWriter)
    std::string name;   // shown to the player: the file's name without its extension
    std::string source; // the file it was made from, as given
    std::string mode;   // "art" or "photo"
    int photoColors = 0;
    int width = 0, height = 0;
    int regions = 0;
    int colors = 0;
    int64_t importedAt = 0; // seconds since the epoch
};

class ImportedLevels {
public:
    static constexpr const char* FolderName = "imported";
    static constexpr const char* IndexName = "index.json";
    static constexpr const char* IdPrefix = "my-";
    static constexpr size_t MaxLevels = 1000;

    // dataDir: the game's data folder (Engine::Device::DataDir()).
    explicit ImportedLevels(const std::string& dataDir);

    // Reads the index. A missing index is an empty list; an unreadable one is an empty list with
    // the reason in error, and the file is left as it is. Entries whose level file is missing are
    // left out.
    bool Load(std::string& error);
    const std::vector<ImportedLevel>& Levels() const { return levels; }
    const ImportedLevel* Find(const std::string& id) const;

    // The folder holding levels/ (what LevelPackageWriter writes into), and a level's files.
    const std::string& Root() const { return root; }
    std::string DescriptorPath(const std::string& id) const;
    std::string LevelFilePath(const std::string& id) const;

    // A fresh id from a file name: "my-" and the name's letters and digits, numbered when taken.
    std::string NewId(const std::string& fileName) const;
    // Writes the level and adds it to the index. On failure nothing is left behind.
    bool Add(const LevelFileData& level, const ImportedLevel& entry, std::string& error);
    // Deletes the level's files and its entry.
    bool Remove(const std::string& id, std::string& error);

private:
    bool WriteIndex(const std::vector<ImportedLevel>& list, std::string& error) const;
    std::string root;
    std::vector<ImportedLevel> levels;
};

} // namespace Cobaltine::Tintwork
