/*
 * Converts a level's progress to JSON and back, with the region ids as one string in set order.
 * FromJson reads and checks everything into local variables and touches the record only once
 * nothing can be refused any more.
 */
#include "levels/LevelSaveData.h"

#include "common/Format.h"

#include <charconv>
#include <string_view>
#include <vector>

namespace Cobaltine::Tintwork {

nlohmann::ordered_json LevelSaveData::ToJson() const {
    std::string joined;
    for (int32_t id : coloredRegions) {
        if (!joined.empty())
            joined += ';';
        joined += ToText(id);
    }
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["colored_regions"] = joined;
    json["is_completed"] = isCompleted;
    return json;
}

bool LevelSaveData::FromJson(const nlohmann::ordered_json& json, std::string* error) {
    auto fail = [error](std::string why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    if (!json.is_object())
        return fail("level save data is not an object");

    std::vector<int32_t> ids;
    if (auto it = json.find("colored_regions"); it != json.end()) {
        if (!it->is_string())
            return fail("\"colored_regions\" is not a string");
        const std::string& text = it->get_ref<const std::string&>();
        size_t start = 0;
        // An empty string skips the loop and gives no ids. Otherwise the loop ends at the piece
        // with no ';' after it, so "5;" leaves an empty last piece and is refused.
        while (!text.empty()) {
            size_t end = text.find(';', start);
            std::string_view piece(text.data() + start,
                                   (end == std::string::npos ? text.size() : end) - start);
            int32_t value = 0;
            auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
            // from_chars stops at the first character it cannot use and still reports success:
            // "12x" gives 12. Comparing ptr with the end of the piece catches that, and ec catches
            // values outside int32.
            if (piece.empty() || ec != std::errc() || ptr != piece.data() + piece.size())
                return fail(Format("\"colored_regions\" piece \"{0}\" is not an integer", piece));
            ids.push_back(value);
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    bool completed = false;
    if (auto it = json.find("is_completed"); it != json.end()) {
        if (!it->is_boolean())
            return fail("\"is_completed\" is not a boolean");
        completed = it->get<bool>();
    }

    // The ids are added in text order, which keeps the colouring order. isUnlocked is left as it
    // was.
    coloredRegions.Clear();
    for (int32_t id : ids)
        coloredRegions.Add(id);
    isCompleted = completed;
    return true;
}

} // namespace Cobaltine::Tintwork
