#pragma once
// The contact sheet: one row block per catalogue category (a title, then its pictures), each
// picture shown twice side by side, uncoloured and coloured, with its id and figures beneath.
#include "levels/LevelFileData.h"

#include <memory>
#include <string>
#include <vector>

namespace Preview {

class ContactSheet {
public:
    struct Entry {
        std::string id;
        // None when the level could not be read; the cell then says why.
        std::unique_ptr<Cobaltine::Tintwork::LevelFileData> level;
        std::string error;
        bool locked = false;
        // The catalogue's level of detail ("easy", "medium", "detailed"), or empty.
        std::string detail;
    };
    struct Category {
        std::string name;
        std::vector<Entry> entries;
    };

    static constexpr int PairsPerRow = 4;
    static constexpr double Cell = 200;

    void Add(Category category) { categories.push_back(std::move(category)); }
    // Writes the PNG; false with a message on stderr when cairo cannot write it.
    bool WritePng(const std::string& path) const;

private:
    std::vector<Category> categories;
};

} // namespace Preview
