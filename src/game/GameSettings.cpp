/*
 * Keeps the player's settings as one integer per setting and saves them as named values in a JSON
 * section. A single static table supplies the keys, options and defaults, and the other methods
 * loop over it or look settings up in it. A switch holds 0 or 1, a choice holds an index into its
 * option ids. Set stores one value and then tells the save manager and the onChanged listeners,
 * while LoadSave has the whole section parsed before it takes any value from it.
 */
#include "game/GameSettings.h"

#include "save/SaveManager.h"

#include <algorithm>

namespace Cobaltine::Tintwork {

// Keys and option ids are the saved form. After a key is renamed, its old entry is ignored and the
// default applies; after an option id is renamed, a section holding the old id is refused whole.
// Choice defaults are enum values cast to an index, so the enum order must match the option lists.
const std::vector<SettingInfo>& GameSettings::All() {
    // Additions to play are on by default; high contrast is for those who ask for it.
    static const std::vector<SettingInfo> all = {
        {Setting::ColourByTouch, "colour_by_touch", "Colour by touch", {}, {}, 1},
        {Setting::AutoAdvance, "auto_advance", "Next colour when one is done", {}, {}, 1},
        {Setting::FinishedColours,
         "finished_colours",
         "Finished colours",
         {"stay", "end", "hide"},
         {"Stay", "At end", "Hide"},
         int(FinishedColours::MoveToEnd)},
        {Setting::Highlight, "highlight", "Darken other colours", {}, {}, 1},
        {Setting::WrongTapFeedback, "wrong_tap_feedback", "Shake on a wrong tap", {}, {}, 1},
        {Setting::Vibration, "vibration", "Vibration", {}, {}, 1},
        {Setting::CompletionReveal, "completion_reveal", "Reveal a finished picture", {}, {}, 1},
        {Setting::NumberSize,
         "number_size",
         "Number size",
         {"small", "normal", "large"},
         {"Small", "Normal", "Large"},
         int(NumberSize::Normal)},
        {Setting::HighContrast, "high_contrast", "High-contrast outlines", {}, {}, 0},
    };
    return all;
}

const SettingInfo& GameSettings::Info(Setting setting) {
    for (const SettingInfo& info : All())
        if (info.setting == setting)
            return info;
    return All().front(); // every Setting is listed; unreachable
}

const SettingInfo* GameSettings::FindByKey(std::string_view key) {
    for (const SettingInfo& info : All())
        if (key == info.key)
            return &info;
    return nullptr;
}

std::string GameSettings::ValueName(const SettingInfo& info, int value) {
    if (info.IsSwitch())
        return value ? "on" : "off";
    // Clamping keeps the index inside the list: with three options, 7 gives the last id and -1 the
    // first.
    return info.optionIds[size_t(std::clamp(value, 0, info.OptionCount() - 1))];
}

// The reverse of ValueName. The match is exact, so "On" gives no value.
std::optional<int> GameSettings::ValueFromName(const SettingInfo& info, std::string_view name) {
    if (info.IsSwitch()) {
        if (name == "on")
            return 1;
        if (name == "off")
            return 0;
        return std::nullopt;
    }
    for (size_t k = 0; k < info.optionIds.size(); ++k)
        if (name == info.optionIds[k])
            return int(k);
    return std::nullopt;
}

std::array<int, size_t(Setting::Count)> GameSettings::Defaults() {
    std::array<int, size_t(Setting::Count)> values{};
    for (const SettingInfo& info : All())
        values[size_t(info.setting)] = info.defaultValue;
    return values;
}

// Can be called before the component exists; the table's default then answers.
int GameSettings::Value(Setting setting) {
    if (Exists())
        return Instance()->Get(setting);
    return Info(setting).defaultValue;
}

void GameSettings::Set(Setting setting, int value) {
    value = std::clamp(value, 0, Info(setting).OptionCount() - 1);
    int& current = values[size_t(setting)];
    // Compared after clamping, so asking for 9 when number size is already 2 causes neither a save
    // nor an event.
    if (current == value)
        return;
    current = value;
    if (SaveManager::Exists())
        SaveManager::Instance()->NotifyChanged();
    onChanged.Invoke(setting, value);
}

void GameSettings::OnCreate() {
    SingletonComponent<GameSettings>::OnCreate();
    if (!IsInstance())
        return;
    SaveManager::Enlist(*this); // registers now, or when the save manager appears (SectionAvailable)
    LoadSave();
}

void GameSettings::OnDestroy() {
    if (IsInstance())
        SaveManager::Withdraw(*this);
    SingletonComponent<GameSettings>::OnDestroy();
}

nlohmann::ordered_json GameSettings::Save() const {
    nlohmann::ordered_json section = nlohmann::ordered_json::object();
    for (const SettingInfo& info : All()) {
        // Used below as an unchecked index, so stored values must be in range; Set clamps them and
        // Parse yields only valid ones.
        const int v = values[size_t(info.setting)];
        if (info.IsSwitch())
            section[info.key] = v != 0;
        else
            section[info.key] = info.optionIds[size_t(v)];
    }
    return section;
}

bool GameSettings::Parse(const nlohmann::ordered_json& section, std::array<int, size_t(Setting::Count)>& out,
                         std::string& why) {
    if (!section.is_object()) {
        why = "the section is not an object";
        return false;
    }
    // Works on a copy that starts from the defaults, so a missing key keeps its default and out
    // stays untouched on failure. For example, {"vibration":false,"number_size":"large"} gives 0
    // and 2, with the rest at their defaults.
    std::array<int, size_t(Setting::Count)> parsed = Defaults();
    for (const SettingInfo& info : All()) {
        auto it = section.find(info.key);
        if (it == section.end())
            continue;
        if (info.IsSwitch()) {
            // Only a JSON true or false passes; 1 or "on" fails the section.
            if (!it->is_boolean()) {
                why = std::string("\"") + info.key + "\" is not a boolean";
                return false;
            }
            parsed[size_t(info.setting)] = it->get<bool>() ? 1 : 0;
            continue;
        }
        // A value that is not a string leaves id null and fails like an unknown option.
        const std::string* id = it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
        const std::optional<int> option = id ? ValueFromName(info, *id) : std::nullopt;
        if (!option) {
            why = std::string("\"") + info.key + "\" is not one of its options";
            return false;
        }
        parsed[size_t(info.setting)] = *option;
    }
    out = parsed;
    return true;
}

bool GameSettings::LoadSave() {
    SaveManager* saves = SaveManager::Exists() ? SaveManager::Instance() : nullptr;
    std::optional<nlohmann::ordered_json> section = saves ? saves->LoadSave(*this) : std::nullopt;
    if (!section)
        return false;
    std::string why;
    std::array<int, size_t(Setting::Count)> parsed{};
    if (!Parse(*section, parsed, why)) {
        // saves cannot be null here, since a section only comes from an existing save manager.
        saves->ReportDamaged(SaveId(), why);
        values = Defaults();
        return false;
    }
    // Tell views that were built before the section arrived (a late save manager).
    for (size_t i = 0; i < parsed.size(); ++i) {
        if (values[i] == parsed[i])
            continue;
        // Stored before the event so that a listener reading the setting back sees the new value.
        // The save manager is not notified, as the value came from the save.
        values[i] = parsed[i];
        onChanged.Invoke(Setting(i), parsed[i]);
    }
    return true;
}

} // namespace Cobaltine::Tintwork
