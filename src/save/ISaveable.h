#pragma once
// A manager whose state outlives the app. It registers with the SaveManager in its creation step,
// reads its section back at once (SaveManager::LoadSave), and hands out its current section
// whenever the save manager writes the file.
//
// Contract with the save manager (which only observes saveables, never owns them):
// - SaveId() is the section name; it is fixed for the life of the object and unique per save file.
// - Save() returns a JSON object built only of booleans, 32-bit integers, strings, arrays and
//   objects. Strings are ids: no quote, backslash or control character.
// - A saveable that finds its section in the wrong form treats the section as missing (keeps its
//   defaults, accepts none of the section) and calls SaveManager::ReportDamaged, so the file the
//   section came from is kept before it is overwritten.
// - Before it goes away, a saveable calls SaveManager::Unregister, which keeps its last section
//   for the saves that follow (the final save at scene end runs after every OnDestroy).
// - Whatever the order of creation: a saveable enlists with SaveManager::Enlist (registered at
//   once when a save manager exists, otherwise as soon as one appears) and withdraws with
//   SaveManager::Withdraw. One that was registered late is told with SectionAvailable, and reads
//   its section then.
#include <nlohmann/json.hpp>

#include <string>

namespace Cobaltine {

class ISaveable {
public:
    virtual ~ISaveable() = default;
    virtual std::string SaveId() const = 0;
    virtual nlohmann::ordered_json Save() const = 0;
    // The save manager appeared after this saveable enlisted and has registered it: read the section
    // now (SaveManager::LoadSave). The default reads nothing.
    virtual void SectionAvailable() {}
};

} // namespace Cobaltine
