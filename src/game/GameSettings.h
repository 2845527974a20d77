#pragma once
// The player's settings of play and comfort (sound has its own switches in the sound manager): each
// a small integer value, a switch (0 off, 1 on) or a choice (an index into its options). They start
// from the "game_settings" section of the save file, e.g.
//   {"colour_by_touch":true,"finished_colours":"end","number_size":"normal", ...},
// where switches are booleans and choices the ids of their options. A key that is missing keeps its
// default; a key of the wrong kind or an unknown option makes the section damaged (reported to the
// save manager, every setting keeps its default). Unknown keys are ignored, so a newer file opens.
//
// Value() answers the default when no settings component exists (previews, tools, tests that build
// only part of the game), so readers never need to check for one. Main thread only.
#include "common/Callback.h"
#include "common/components/SingletonComponent.h"
#include "save/ISaveable.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Cobaltine::Tintwork {

enum class Setting {
    ColourByTouch,    // press, hold and sweep colours every region of the selected colour passed over
    AutoAdvance,      // finishing a colour selects the next unfinished one
    FinishedColours,  // what the palette does with a finished colour: stay, move to the end, hide
    Highlight,        // darken every region not of the selected colour
    WrongTapFeedback, // a tap on a region of another colour shakes its number and plays a soft sound
    Vibration,        // ... and vibrates, on devices that can
    CompletionReveal, // a finished picture plays its reveal before the completion layer
    NumberSize,       // small, normal, large numbers
    HighContrast,     // dark, thick outlines
    Count
};

enum class FinishedColours { Stay = 0, MoveToEnd = 1, Hide = 2 };
enum class NumberSize { Small = 0, Normal = 1, Large = 2 };

struct SettingInfo {
    Setting setting;
    const char* key;     // the save file's key
    const char* caption; // the settings popup's row
    // Option ids (saved) and captions (shown) of a choice; empty for a switch.
    std::vector<const char*> optionIds;
    std::vector<const char*> optionCaptions;
    int defaultValue;

    bool IsSwitch() const { return optionIds.empty(); }
    int OptionCount() const { return IsSwitch() ? 2 : int(optionIds.size()); }
};

class GameSettings : public SingletonComponent<GameSettings>, public ISaveable {
public:
    // Every setting in the order the settings popup shows them.
    static const std::vector<SettingInfo>& All();
    static const SettingInfo& Info(Setting setting);
    // The setting saved under key, or none.
    static const SettingInfo* FindByKey(std::string_view key);
    // A value's name: "on"/"off" for a switch, the option id for a choice; and back (none when the
    // name is not one of the setting's).
    static std::string ValueName(const SettingInfo& info, int value);
    static std::optional<int> ValueFromName(const SettingInfo& info, std::string_view name);

    // The instance's value, or the default when there is no instance.
    static int Value(Setting setting);
    static bool IsOn(Setting setting) { return Value(setting) != 0; }

    int Get(Setting setting) const { return values[size_t(setting)]; }
    // Out-of-range values are clamped to the setting's options. Tells OnChanged when the value changed.
    void Set(Setting setting, int value);
    // (setting, new value), after a change.
    Callback<Setting, int>& OnChanged() { return onChanged; }

    std::string SaveId() const override { return "game_settings"; }
    nlohmann::ordered_json Save() const override;
    void SectionAvailable() override { LoadSave(); }
    // Reads the section; false when there is none (or it is damaged: defaults are kept).
    bool LoadSave();
    // Parses a section into values; false with a reason when it is damaged. Public for tests.
    static bool Parse(const nlohmann::ordered_json& section, std::array<int, size_t(Setting::Count)>& values,
                      std::string& why);
    static std::array<int, size_t(Setting::Count)> Defaults();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::array<int, size_t(Setting::Count)> values = Defaults();
    Callback<Setting, int> onChanged;
};

} // namespace Cobaltine::Tintwork
