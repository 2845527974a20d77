/*
 * Exports the open level's time-lapse and finds the descriptor of an imported level given by its
 * bare ID. The export is a chain: wait for the level file, choose the progress to replay, make a
 * plan from it, fit the output size, then write each format asked for. A failure before the
 * writing starts prints its reason and ends the command, while a failed GIF does not keep the PNG
 * frames from being tried.
 */
#include "app/TimeLapseCommand.h"

#include "engine/Resources.h"
#include "engine/Storage.h"
#include "engine/sdl/App.h"
#include "game/GameManager.h"
#include "import/ImportedLevels.h"
#include "levels/LevelData.h"
#include "levels/LevelFileData.h"
#include "levels/LevelSaveData.h"
#include "save/SaveFileCodec.h"
#include "timelapse/TimeLapseExport.h"
#include "timelapse/TimeLapsePlan.h"

#include <cstdio>
#include <filesystem>
#include <optional>

namespace Cobaltine::Tintwork {
namespace {
// Limits the wait for the level file, so that a level that never loads ends in an error and not in
// an endless loop.
constexpr int MaxLoadFrames = 600;

// The level's progress in the save file of the data folder; none, with the reason, when there is
// no save, it cannot be read, or it holds nothing for the level.
std::optional<LevelSaveData> SavedProgress(const std::string& levelId, std::string& error) {
    const std::string path = Engine::Storage::DataDir() + "/save.txt";
    const std::optional<std::string> bytes = Engine::Storage::ReadFile(path);
    if (!bytes) {
        error =
            "there is no save file at " + path + " (colour the picture in the game first, or give --script)";
        return std::nullopt;
    }
    std::string why;
    const auto document = SaveFileCodec::DecodeDocument(*bytes, &why);
    if (!document) {
        error = "the save file " + path + " cannot be read: " + why;
        return std::nullopt;
    }
    // Points into document and stays null when the section or its list is absent or of the wrong
    // type; that case ends in the same message as a list without the level.
    const nlohmann::ordered_json* levels = nullptr;
    if (auto section = document->find("game_manager"); section != document->end() && section->is_object())
        if (auto list = section->find("levels"); list != section->end() && list->is_array())
            levels = &*list;
    if (levels)
        for (const auto& entry : *levels) {
            // Entries that are not objects, or have no string key, are passed over so that they do
            // not block the search for the level.
            if (!entry.is_object())
                continue;
            const auto key = entry.find("key");
            if (key == entry.end() || !key->is_string() || key->get<std::string>() != levelId)
                continue;
            LevelSaveData progress;
            const auto data = entry.find("data");
            // The first entry with the level's key decides the result: when its data is absent or
            // does not parse, the search ends here and later entries are not tried.
            if (data == entry.end() || !progress.FromJson(*data, &why)) {
                error = "the progress of " + levelId + " in " + path + " is damaged" +
                        (why.empty() ? std::string() : ": " + why);
                return std::nullopt;
            }
            return progress;
        }
    error = "the save file " + path + " holds no progress for " + levelId;
    return std::nullopt;
}
} // namespace

std::string ResolveImportedLevel(const std::string& path) {
    // A name like cat can be an imported ID; dir/cat and cat.txt are taken as paths and returned
    // at once.
    const bool plainId = path.find('/') == std::string::npos && !std::filesystem::path(path).has_extension();
    // The imports are loaded only after these cheaper tests, and an existing file or packaged
    // level of the same name wins.
    if (!plainId || std::filesystem::exists(path) || Engine::Resources::Exists("levels/" + path + ".txt"))
        return path;
    ImportedLevels imported(Engine::Storage::DataDir());
    std::string error;
    // A failed load counts as not found: the name goes back unchanged.
    if (imported.Load(error) && imported.Find(path))
        return imported.DescriptorPath(path);
    return path;
}

bool RunTimeLapseExport(const CommandLine& cl, Engine::App& app, Engine::Clock& clock) {
    LevelData* level = GameManager::Exists() ? GameManager::Instance()->ActiveLevelData() : nullptr;
    // Without an open level, the messages fall back on the name from the command line.
    const std::string name = level ? level->Id() : cl.level.value_or("");
    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "tintwork: cannot export the time-lapse of %s: %s\n", name.c_str(), why.c_str());
        return false;
    };
    if (!level)
        return fail("no level is open");
    // Running frames lets the load go on. The loop runs no frame if the file is already there, and
    // otherwise ends when it arrives, when RunFrame returns false or at the limit; the null check
    // below catches the last two.
    for (int i = 0; i < MaxLoadFrames && !level->LevelFileData(); ++i)
        if (!app.RunFrame(clock))
            break;
    const LevelFileData* file = level->LevelFileData();
    if (!file)
        return fail("the level did not load");

    std::string error;
    std::optional<LevelSaveData> saved;
    // With --script, saved stays empty and the save file is not read, so the level's live progress
    // is used below.
    if (!cl.script && !(saved = SavedProgress(level->Id(), error)))
        return fail(error);
    const LevelSaveData& progress = saved ? *saved : *level->LevelSaveData();
    const TimeLapsePlan plan(TimeLapsePlan::ColoringOrder(*file, progress));
    if (plan.Empty())
        return fail("no region of it is coloured yet, so there is nothing to replay");
    int w = 0, h = 0;
    // Zeros are passed when no size was given. The fitted w and h serve both exports, so the GIF
    // and the frames have the same size.
    if (!TimeLapseExport::FitSize(file->imageWidth, file->imageHeight, cl.sizeGiven ? cl.width : 0,
                                  cl.sizeGiven ? cl.height : 0, w, h, error))
        return fail(error);

    bool ok = true;
    // The export in the argument runs before this body does, so error already holds its reason. ok
    // is only ever lowered to false here, so a later success cannot hide an earlier failure.
    auto report = [&](const char* what, const std::optional<TimeLapseExport::Result>& result) {
        if (!result) {
            ok = fail(error);
            return;
        }
        std::printf("wrote the time-lapse of %s as %s (%d x %d, %d frames, %zu regions, %zu bytes) to %s\n",
                    level->Id().c_str(), what, result->width, result->height, result->frames,
                    plan.RegionCount(), result->bytes, result->path.c_str());
        // Flushed so that the line is out before the next export begins.
        std::fflush(stdout);
    };
    if (cl.exportGif)
        report("a GIF", TimeLapseExport::WriteGif(*file, plan, w, h, *cl.exportGif, error));
    if (cl.exportFrames)
        report("PNG frames", TimeLapseExport::WriteFrames(*file, plan, w, h, *cl.exportFrames, error));
    return ok;
}

} // namespace Cobaltine::Tintwork
