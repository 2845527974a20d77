/*
 * Gathers the sections of the registered saveables into one document, writes it, and answers
 * section requests from the file as it was first read. Saveables that come before a manager wait
 * in a static list, which OnCreate empties into the manager. Changes set a pending flag that
 * OnUpdate turns into a write after a delay; pausing and destruction write regardless of the flag.
 * Once damage is seen, Save writes nothing until KeepDamagedFile has succeeded.
 */
#include "save/SaveManager.h"

#include "common/Format.h"
#include "common/Log.h"
#include "engine/Storage.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

namespace Cobaltine {
namespace {
std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Saveables enlisted while no save manager is the instance, in the order they enlisted.
std::vector<ISaveable*>& Waiting() {
    // Built on first use, so a saveable can enlist before any manager exists.
    static std::vector<ISaveable*> waiting;
    return waiting;
}
} // namespace

void SaveManager::Enlist(ISaveable& saveable) {
    if (Exists()) {
        Instance()->Register(saveable);
        return;
    }
    auto& waiting = Waiting();
    if (std::find(waiting.begin(), waiting.end(), &saveable) == waiting.end())
        waiting.push_back(&saveable);
}

void SaveManager::Withdraw(ISaveable& saveable) {
    auto& waiting = Waiting();
    // The saveable may be waiting, registered or neither, so both places are cleared; for one that
    // is in neither, nothing happens.
    waiting.erase(std::remove(waiting.begin(), waiting.end(), &saveable), waiting.end());
    if (Exists())
        Instance()->Unregister(saveable);
}

size_t SaveManager::WaitingCount() {
    return Waiting().size();
}

void SaveManager::OnCreate() {
    SingletonComponent<SaveManager>::OnCreate();
    if (!IsInstance())
        return;
    // Saveables created before this manager: registered now, then each reads its section.
    std::vector<ISaveable*> waiting;
    // The swap empties the shared list first, so a manager created later does not register these
    // again, and an Enlist during the callbacks cannot disturb the loops.
    waiting.swap(Waiting());
    for (ISaveable* s : waiting)
        Register(*s);
    // A second loop, so that a save started from within SectionAvailable already covers all the
    // saveables that were waiting.
    for (ISaveable* s : waiting)
        s->SectionAvailable();
}

void SaveManager::Register(ISaveable& saveable) {
    const std::string id = saveable.SaveId();
    for (const Entry& e : saveables) {
        if (e.saveable == &saveable)
            return;
        if (e.saveId == id) {
            LogError(Format("[SaveManager] A saveable with the SaveId \"{0}\" is already registered; the "
                            "second one is not saved.",
                            id));
            return;
        }
    }
    saveables.push_back(Entry{&saveable, id, nlohmann::ordered_json()});
}

void SaveManager::Unregister(ISaveable& saveable) {
    for (Entry& e : saveables) {
        if (e.saveable == &saveable) {
            // This is a virtual call into the saveable, so it must still be whole here:
            // unregistering from a base class destructor would be too late.
            e.lastSection = saveable.Save();
            e.saveable = nullptr;
            return;
        }
    }
}

std::optional<nlohmann::ordered_json> SaveManager::LoadSave(const ISaveable& saveable) {
    return LoadSave(saveable.SaveId());
}

std::optional<nlohmann::ordered_json> SaveManager::LoadSave(const std::string& saveId) {
    // A damaged file is not read again. The flag alone does not hide sections: after ReportDamaged
    // the document is still loaded, and the other sections are still answered from it.
    if (!loadedSave && !damaged)
        ReadFile();
    if (!loadedSave)
        return std::nullopt;
    auto it = loadedSave->find(saveId);
    if (it == loadedSave->end())
        return std::nullopt;
    return *it;
}

void SaveManager::ReadFile() {
    const std::string path = SaveFilePath();
    std::error_code sizeError;
    const uintmax_t size = std::filesystem::file_size(path, sizeError);
    // A missing file sets sizeError and falls through to the read below. A file of exactly
    // 33554432 bytes (32 << 20) is still read; one byte more is refused.
    if (!sizeError && size > MaxSaveFileBytes) {
        LogError(
            Format("[SaveManager] The save file {0} is {1} bytes, more than the {2} a save can be; it is "
                   "treated as damaged.",
                   path, uint64_t(size), MaxSaveFileBytes));
        damaged = true;
        unreadable = true; // moved aside as it is, never read into memory
        KeepDamagedFile();
        return;
    }
    std::optional<std::string> bytes = Engine::Storage::ReadFile(path);
    if (!bytes) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            // Something is there that cannot be read: it must not be overwritten unseen.
            LogError(
                Format("[SaveManager] The save file {0} cannot be read; it is treated as missing.", path));
            damaged = true;
            unreadable = true;
            KeepDamagedFile();
        }
        return;
    }
    // An empty file holds nothing to keep: the same as no file.
    if (bytes->find_first_not_of(" \t\r\n") == std::string::npos)
        return;
    std::string why;
    std::optional<nlohmann::ordered_json> document = SaveFileCodec::DecodeDocument(*bytes, &why);
    // Kept for a good document too: a saveable may report its section later, and the copy is then
    // made from these bytes. The move comes after decoding, which still needs them.
    loadedBytes = std::move(*bytes);
    if (!document) {
        LogError(
            Format("[SaveManager] The save file {0} is damaged ({1}); it is treated as missing.", path, why));
        damaged = true;
        KeepDamagedFile();
        return;
    }
    loadedSave = std::move(document);
}

void SaveManager::ReportDamaged(const std::string& saveId, std::string_view why) {
    LogError(Format("[SaveManager] The section \"{0}\" of the save file is damaged ({1}); it is treated as "
                    "missing.",
                    saveId, why));
    // The flag stays set even if the copy fails now, so the next Save tries again before it
    // overwrites the file.
    damaged = true;
    KeepDamagedFile();
}

bool SaveManager::KeepDamagedFile() {
    // One copy per run is enough, since loadedBytes holds the whole file; further reports end
    // here.
    if (!keptDamagedFilePath.empty())
        return true;
    if (loadedBytes.empty() && !unreadable)
        return true; // nothing was read, nothing to lose
    const std::string base = SaveFilePath() + ".damaged-" + TimeStamp();
    std::string path = base;
    std::error_code ec;
    // Two runs in the same second would share a name, so a taken base is followed by base-1, then
    // base-2, until a free one is found.
    for (int n = 1; std::filesystem::exists(path, ec); ++n)
        path = base + "-" + ToText(n);
    // What could be read is copied from memory (the file may have been saved over since); what
    // could not be read is moved aside as it is.
    const bool kept = unreadable ? (std::filesystem::rename(SaveFilePath(), path, ec), !ec)
                                 : Engine::Storage::WriteFileAtomic(path, loadedBytes);
    if (!kept) {
        LogError(Format("[SaveManager] Could not keep the damaged save file as {0}.", path));
        // The kept path stays empty, so a later call makes a new attempt under a new time stamp.
        return false;
    }
    keptDamagedFilePath = path;
    LogWarning(Format("[SaveManager] The damaged save file was kept as {0}.", path));
    return true;
}

std::string SaveManager::SaveFilePath() const {
    return Engine::Storage::DataDir() + "/save.txt";
}

bool SaveManager::Save() {
    if (!IsInstance())
        return false;
    if (damaged && !KeepDamagedFile()) {
        LogError(
            "[SaveManager] The save file was not written: the damaged file it replaces could not be kept.");
        return false;
    }
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    // An unregistered saveable still has its entry, with a null pointer, and its last section is
    // written in the same position as before.
    for (const Entry& e : saveables)
        document[e.saveId] = e.saveable ? e.saveable->Save() : e.lastSection;
    if (loadedSave && loadedSave->is_object()) {
        // Current sections win over those read. With A, B and C in the file and A and C
        // registered, the result holds A and C as they are now, then B as it was read.
        for (const auto& [id, section] : loadedSave->items()) {
            if (document.contains(id))
                continue;
            // Nothing registered for a section that was read: dropping it would lose the player's
            // state for good (a saveable created without a save manager, a renamed SaveId).
            LogError(Format("[SaveManager] No saveable is registered for the section \"{0}\" that was read "
                            "from the save file; it is written back as it was read.",
                            id));
            document[id] = section;
        }
    }
    bool escaped = false;
    std::string text = SaveFileCodec::DocumentText(document, &escaped);
    if (escaped)
        LogWarning("[SaveManager] A saved string holds a character the writer does not escape; the escaped "
                   "form was written.");
    const std::string bytes = SaveFileCodec::Encode(text);
    // On failure changePending keeps its value, so a scheduled autosave remains due.
    if (!Engine::Storage::WriteFileAtomic(SaveFilePath(), bytes))
        return false;
    changePending = false;
    LogInfo(Format("[SaveManager] Saved {0} bytes", bytes.size()));
    return true;
}

void SaveManager::NotifyChanged() {
    // The time of the first change stands. With a delay of 2, changes at 10 and 11.5 are written
    // at the first update from 12 on, not 13.5, so steady changes cannot put the save off forever.
    if (changePending)
        return;
    changePending = true;
    changeTime = HasObject() ? GetScene().Time() : 0;
}

void SaveManager::OnUpdate() {
    if (changePending && autosaveDelay > 0 && GetScene().Time() - changeTime >= double(autosaveDelay))
        if (!Save())
            changeTime = GetScene().Time(); // try again after another delay, not every frame
}

void SaveManager::OnFirstFrame() {
    LogInfo("Save file path: " + SaveFilePath());
}

void SaveManager::OnPause(bool paused) {
    // A paused app can be killed without another call, so pending changes do not wait for the
    // autosave here.
    if (paused)
        Save();
}

void SaveManager::OnDestroy() {
    // Runs before the base class's OnDestroy because Save needs this object to be the instance
    // still. Saveables that have unregistered by now are written from their last sections.
    Save();
    SingletonComponent<SaveManager>::OnDestroy();
}

} // namespace Cobaltine
