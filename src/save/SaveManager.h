#pragma once
// The one save file: every saveable's section in one scrambled JSON document, "/save.txt" under
// the persistent data directory (see SaveFileCodec for the bytes).
//
// Reading: the first LoadSave of the run reads the file into memory; later requests are answered
// from that document, never refreshed by saves. With no file, every section is none (and the file
// is looked for again at the next request).
// Writing: on pause and when the save manager is destroyed, every registered saveable's current
// section is written, in registration order, through Engine::Storage::WriteFileAtomic (temporary
// file, flush, rename), so a crash mid-save leaves the previous file or the new one, never a torn
// one. Only the registered instance writes: a second save manager in the scene never touches the file.
//
// Autosave: a saveable that changed calls NotifyChanged; autosaveDelay seconds of scene time after
// the first change not yet written, the file is written (so at most that much play is lost when
// the process is killed). Every write logs "[SaveManager] Saved <n> bytes", the size of the file.
//
// Size: a file larger than MaxSaveFileBytes is not read at all; it is treated like a damaged one
// (moved aside as it is, logged, every section none), so a runaway file cannot stall the start.
//
// Damage: a file that is not UTF-8, not JSON or not an object is logged and treated as missing.
// A section that its saveable finds in the wrong form is reported with ReportDamaged; the
// saveable keeps its defaults. In both cases the bytes read at the start of the run are kept
// beside the save as "save.txt.damaged-<yyyymmdd-hhmmss>" before any save overwrites the file;
// if they cannot be kept, the file is not overwritten in this run.
//
// Registration does not depend on the order of creation: Enlist registers a saveable with the
// instance, or keeps it waiting until a save manager becomes the instance, which registers every
// waiting saveable (in the order they enlisted) and calls SectionAvailable on each.
// A save never drops a section that was read: a section of the file that no saveable registered
// for is written back as it was read, and the save logs an error naming it.
//
// Main thread only. Saveables are observers: each calls Unregister (or Withdraw) before it goes away.
#include "common/components/SingletonComponent.h"
#include "save/ISaveable.h"
#include "save/SaveFileCodec.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Cobaltine {

class SaveManager : public SingletonComponent<SaveManager> {
public:
    static constexpr int32_t Key = SaveFileCodec::Key;
    // Far beyond any real save (thousands of levels fit in a few MB).
    static constexpr uint64_t MaxSaveFileBytes = 32ull << 20;

    // --- configuration ---
    // Seconds from the first unsaved change to the autosave; 0 or less: no autosave.
    float autosaveDelay = 2;

    // A saved value changed: schedules the autosave unless one is scheduled already.
    void NotifyChanged();
    bool HasUnsavedChanges() const { return changePending; }
    // Writes the file now; false when nothing was written.
    bool SaveNow() { return Save(); }

    // Registers the saveable with the instance, or keeps it until a save manager becomes the instance.
    static void Enlist(ISaveable& saveable);
    // Unregisters the saveable from the instance, or takes it off the waiting list.
    static void Withdraw(ISaveable& saveable);
    // Saveables enlisted while no save manager was the instance (tests and diagnostics).
    static size_t WaitingCount();

    // Appends the saveable. A second saveable with a SaveId already registered is refused with an
    // error (its section would replace the other's); registering the same object twice is a no-op.
    void Register(ISaveable& saveable);
    // Takes the saveable's section one last time and keeps it in the saveable's place, so saves
    // made after it is gone (the final one at scene end) still write its state.
    void Unregister(ISaveable& saveable);

    std::optional<nlohmann::ordered_json> LoadSave(const ISaveable& saveable);
    // The section saveId of the document read at the start of the run, or none.
    std::optional<nlohmann::ordered_json> LoadSave(const std::string& saveId);
    // A saveable found its section in the wrong form and treats it as missing: logs why and keeps
    // the file as read at the start of the run.
    void ReportDamaged(const std::string& saveId, std::string_view why);

    // The persistent data directory followed by "/save.txt".
    std::string SaveFilePath() const;
    // Where the damaged file was kept in this run; empty when nothing was kept.
    const std::string& KeptDamagedFilePath() const { return keptDamagedFilePath; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnPause(bool paused) override;
    void OnDestroy() override;

private:
    struct Entry {
        ISaveable* saveable; // none once unregistered
        std::string saveId;
        nlohmann::ordered_json lastSection; // the section taken at Unregister
    };
    // Writes the file; false when nothing was written.
    bool Save();
    void ReadFile();
    // Keeps the bytes read at the start of the run beside the save; true once they are kept.
    bool KeepDamagedFile();

    std::vector<Entry> saveables;
    std::optional<nlohmann::ordered_json> loadedSave;
    // The file as read, kept in memory so a damaged copy can be written even after a save.
    std::string loadedBytes;
    bool damaged = false;
    bool unreadable = false; // something is at the save path that could not be read
    std::string keptDamagedFilePath;
    bool changePending = false;
    double changeTime = 0; // scene time of the first unsaved change
};

} // namespace Cobaltine
