// The save file as the game meets it at start-up, on arbitrary bytes. Every input is the whole of
// "save.txt" in a data directory of this process; a small game scene (save manager, event bus,
// game manager over a three-level catalogue, currencies "coins" and "hints") reads its sections,
// plays a little on the loaded progress, and is destroyed, which saves.
//
// Properties checked on every input (a broken one aborts, so libFuzzer reports it):
//   - nothing crashes, leaks or trips a sanitizer;
//   - a file that does not decode, or a section reported damaged, is kept beside the save byte for
//     byte as "save.txt.damaged-*"; a file that reads cleanly is never kept aside;
//   - an undamaged currency section gives exactly the saved amounts, and an undamaged game section
//     makes every saved level key a played level;
//   - what the run writes is a save file that a second run reads without damage, and the second run
//     (playing the same moves) writes the same bytes again: a save is a fixed point.
//
// Under `make fuzz` a custom mutator unscrambles the input, lets libFuzzer mutate the JSON text and
// scrambles it again, so mutations reach the sections instead of mostly breaking the UTF-8.
#include "common/Log.h"
#include "common/Utf.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "game/CurrencyManager.h"
#include "game/GameEventManager.h"
#include "game/GameManager.h"
#include "save/SaveFileCodec.h"
#include "save/SaveManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;
using Json = nlohmann::ordered_json;

namespace {

// A broken property: says which one, then aborts so libFuzzer (or the replay test) reports the input.
void Require(bool condition, const char* property) {
    if (condition)
        return;
    std::fprintf(stderr, "fuzz_save_file: broken property: %s\n", property);
    std::abort();
}

const char* const LevelIds[] = {"a", "b", "c"};

// One folder per process holding the data directory and the resource root with the three level
// descriptors; removed at exit. Under /dev/shm when it exists: every save is flushed to disk, and
// on a real disk the flushes, not the code under test, would set the pace.
class Workspace {
public:
    Workspace() {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / "tintwork-fuzz-save-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        const char* made = ::mkdtemp(buf.data());
        Require(made != nullptr, "the temporary folder can be made");
        root = made;
        dataDir = root + "/data";
        std::filesystem::create_directories(dataDir);
        Engine::Storage::SetDataDir(dataDir);
        Engine::Resources::SetRoot(root + "/res");
        std::filesystem::create_directories(root + "/res/levels");
        for (const char* id : LevelIds)
            WriteFile(root + "/res/levels/" + id, std::string(id) + "\nlevels/" + id + "_file");
    }
    ~Workspace() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // Removes the save, its kept damaged copies and any temporary file of an interrupted write.
    void ClearData() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir, ec))
            std::filesystem::remove(entry.path(), ec);
    }
    // The names in the data directory other than the save itself.
    std::vector<std::string> OtherFiles() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir, ec))
            if (entry.path().filename() != "save.txt")
                names.push_back(entry.path().string());
        return names;
    }
    std::string SavePath() const { return dataDir + "/save.txt"; }

    static void WriteFile(const std::string& path, std::string_view bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        Require(bool(out), "a file of the temporary folder can be written");
    }
    static std::optional<std::string> ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::string root;
    std::string dataDir;
};

Workspace& TheWorkspace() {
    static Workspace workspace;
    return workspace;
}

GameCatalogue MakeCatalogue() {
    GameCatalogue catalogue;
    catalogue.awardHints = true;
    CategoryData category;
    category.displayName = "Fuzz";
    category.levels.push_back(std::make_unique<LevelData>("levels/a", 10));
    category.levels.push_back(std::make_unique<LevelData>("levels/b", 5));
    category.levels.push_back(std::make_unique<LevelData>("levels/c", 0, true, 20));
    catalogue.categories.push_back(std::move(category));
    return catalogue;
}

// Three example triangles side by side (bounds (2,2)-(5,5) moved 10 pixels per region); region i
// is tapped at (3 + 10 i, 3). Colours 0, 0, 1.
std::unique_ptr<LevelFileData> ThreeRegions() {
    auto data = std::make_unique<LevelFileData>();
    data->imageWidth = 30;
    data->imageHeight = 10;
    data->colors = {RgbaColor(1, 0, 0, 1), RgbaColor(0, 0, 1, 1)};
    for (int32_t i = 0; i < 3; ++i) {
        Region r;
        r.id = i;
        r.colorIndex = i < 2 ? 0 : 1;
        r.bounds = RegionBounds(2 + 10 * i, 2, 5 + 10 * i, 5);
        r.points = {Vec2(0, 0), Vec2(4, 0), Vec2(0, 4)};
        r.triangles = {0, 1, 2};
        data->regions.push_back(std::move(r));
    }
    return data;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

struct RunResult {
    bool fileDamaged = false;
    bool gameDamaged = false;
    bool currencyDamaged = false;
    std::string keptPath;
};

// An amount read from the section equals the saved number exactly (no wrap-around of big values).
bool SameInteger(const Json& saved, int32_t read) {
    if (saved.is_number_unsigned())
        return read >= 0 && saved.get<uint64_t>() == uint64_t(read);
    return saved.is_number_integer() && saved.get<int64_t>() == int64_t(read);
}

// What a clean read of the document must have given the game and currency managers.
void CheckWhatWasRead(const Json& document, const RunResult& run, GameManager& game,
                      CurrencyManager& currencies) {
    if (!run.currencyDamaged) {
        const Json* amounts = nullptr;
        if (auto s = document.find("currency_manager"); s != document.end())
            if (auto a = s->find("amounts"); a != s->end())
                amounts = &*a;
        for (const CurrencyInfo& info : currencies.CurrencyInfos()) {
            const int32_t amount = currencies.GetAmount(info.id);
            auto saved = amounts ? amounts->find(info.id) : Json::const_iterator();
            if (amounts && saved != amounts->end())
                Require(SameInteger(*saved, amount),
                        "an undamaged currency section gives exactly the saved amount");
            else
                Require(amount == info.startingAmount,
                        "a currency missing from an undamaged section starts at its starting amount");
        }
    }
    if (!run.gameDamaged) {
        size_t saved = 0;
        if (auto s = document.find("game_manager"); s != document.end())
            if (auto levels = s->find("levels"); levels != s->end())
                for (const Json& element : *levels) {
                    ++saved;
                    auto key = element.find("key");
                    Require(game.IsLevelPlaying(key != element.end() ? key->get<std::string>() : ""),
                            "every level key of an undamaged game section is a played level");
                }
        Require(game.PlayedLevelIds().size() == saved,
                "an undamaged game section gives as many played levels as it lists");
    }
}

// The same moves in every run, so a second run over the first one's file changes nothing: level a
// is played to completion (awards once), b's progress is deleted, c is unlocked.
void Play(GameManager& game) {
    std::vector<LevelData*> works;
    game.GetMyWorksLevelDatas(works);
    for (LevelData* level : game.AllLevels())
        Require(level->LevelSaveData() != nullptr, "every level has a progress record");
    LevelData& a = *game.AllLevels()[0];
    a.SetLevelFileData(ThreeRegions());
    game.SetActiveLevelData(&a);
    (void)a.IsColorComplete(0);
    (void)a.GetSmallestUncoloredRegion(1);
    bool completed = false, hint = false, coins = false;
    for (int i = 0; i < 3; ++i)
        game.TryColorRegion(3 + 10 * i, 3, i < 2 ? 0 : 1, completed, hint, coins);
    Require(a.AllRegionsColored(), "tapping every region colours level a completely");
    game.SetActiveLevelData(nullptr);
    a.SetLevelFileData(nullptr);
    game.DeleteLevelSaveData(*game.AllLevels()[1]);
    game.UnlockLevel(*game.AllLevels()[2]);
    game.GetMyWorksLevelDatas(works);
}

// Runs the game once over the file now in the data directory; the save manager writes the save on
// pause and when the scene ends.
RunResult RunGame(const std::optional<Json>& document) {
    RunResult run;
    LogCapture log;
    auto scene = std::make_unique<Engine::Scene>();
    SaveManager& saves = scene->CreateObject("save").AddComponent<SaveManager>();
    scene->CreateObject("events").AddComponent<GameEventManager>();
    GameManager& game = scene->CreateObject("game").AddComponent<GameManager>(MakeCatalogue());
    Engine::GameObject& currencyObject = scene->CreateObject("currencies");
    CurrencyManager& currencies = currencyObject.AddComponent<CurrencyManager>(
        std::vector<CurrencyInfo>{{"coins", 0, {}}, {"hints", 3, {}}});
    for (const LogCapture::Line& line : log.Lines()) {
        if (line.level != LogLevel::Error)
            continue;
        run.fileDamaged = run.fileDamaged || StartsWith(line.text, "[SaveManager] The save file ");
        run.gameDamaged =
            run.gameDamaged || StartsWith(line.text, "[SaveManager] The section \"game_manager\" ");
        run.currencyDamaged =
            run.currencyDamaged || StartsWith(line.text, "[SaveManager] The section \"currency_manager\" ");
    }
    if (document)
        CheckWhatWasRead(*document, run, game, currencies);
    scene->Step(1.0 / 60.0);
    Play(game);
    // A save on pause, then the currencies go before the scene ends: the final save writes the
    // section they left at Unregister.
    scene->SetPaused(true);
    scene->SetPaused(false);
    currencyObject.Destroy();
    scene->Step(1.0 / 60.0);
    run.keptPath = saves.KeptDamagedFilePath();
    scene.reset();
    return run;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Workspace& workspace = TheWorkspace();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    workspace.ClearData();
    Workspace::WriteFile(workspace.SavePath(), input);

    const bool blank = input.find_first_not_of(" \t\r\n") == std::string_view::npos;
    const std::optional<Json> document = SaveFileCodec::DecodeDocument(input);
    const RunResult first = RunGame(document);
    Require(first.fileDamaged == (!blank && !document),
            "the file is reported damaged exactly when it is not blank and does not decode");
    const bool damaged = first.fileDamaged || first.gameDamaged || first.currencyDamaged;
    if (damaged) {
        Require(!first.keptPath.empty(), "a damaged file is kept");
        Require(Workspace::ReadFile(first.keptPath) == std::string(input),
                "the kept file holds the bytes that were read");
    }
    Require(workspace.OtherFiles() ==
                (damaged ? std::vector<std::string>{first.keptPath} : std::vector<std::string>{}),
            "nothing but the save and a kept damaged file is left in the data directory");

    const std::optional<std::string> written = Workspace::ReadFile(workspace.SavePath());
    Require(written.has_value(), "the run writes a save file");
    const std::optional<Json> writtenDocument = SaveFileCodec::DecodeDocument(*written);
    Require(writtenDocument.has_value(), "the written save file decodes");

    workspace.ClearData();
    Workspace::WriteFile(workspace.SavePath(), *written);
    const RunResult second = RunGame(writtenDocument);
    Require(!second.fileDamaged && !second.gameDamaged && !second.currencyDamaged && second.keptPath.empty(),
            "the second run reads the first run's save without damage");
    Require(Workspace::ReadFile(workspace.SavePath()) == written,
            "the second run writes the same bytes again");
    return 0;
}

#ifdef TW_FUZZ_MUTATOR
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// Mutates the JSON text under the scrambling (seven times in eight) or the raw bytes. A scrambled
// ASCII character takes two bytes, and invalid UTF-8 in a mutated text is scrambled as a three-byte
// replacement character: the text gets a third of the room, and a result that still does not fit
// falls back to a raw mutation.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (seed % 8 != 0 && Utf::IsValidUtf8(bytes)) {
        std::string text = Utilities::EncryptDecrypt(bytes, SaveManager::Key);
        const size_t length = text.size();
        text.resize(std::max(length, maxSize / 3));
        text.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(text.data()), length, text.size()));
        const std::string scrambled = Utilities::EncryptDecrypt(text, SaveManager::Key);
        if (scrambled.size() <= maxSize) {
            std::memcpy(data, scrambled.data(), scrambled.size());
            return scrambled.size();
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}
#endif
