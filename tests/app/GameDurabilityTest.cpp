// The game binary killed while it colours a picture: the save on disk always decodes and is never
// older than the last autosave the game reported; and SIGTERM and SIGINT save before the game ends.
#include "GameProcess.h"
#include "save/SaveFileCodec.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <thread>

namespace {
namespace fs = std::filesystem;
using TestSupport::GameProcess;

// Lanes run side by side, one thread each, and play their own rounds one after another.
constexpr int Lanes = 4;
constexpr int RoundsPerLane = 50; // 200 kills

struct ColouringRun {
    std::string resources, levelId, script;
};

// Built once and shared: a local static is initialised by the first caller while other lanes wait,
// so the files are written a single time.
const ColouringRun& Prepare() {
    static const ColouringRun setup = [] {
        ColouringRun s;
        s.resources = TestSupport::OnePictureResources(&s.levelId);
        s.script = s.resources + "/colour.script";
        // The unnamed stream closes at the end of this statement, so the script is on disk before
        // a game is started with it.
        std::ofstream(s.script) << TestSupport::SlowColouringScript(s.resources, s.levelId);
        return s;
    }();
    return setup;
}

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Checks the save of a stopped game against what it reported; empty when it holds.
std::string CheckSave(const fs::path& dir, const GameProcess& game) {
    const std::vector<long> saved = game.SavedSizes();
    // A game killed before it reported a save may have left no file, and that is accepted; after a
    // reported save a missing file is a failure.
    auto bytes = ReadFile(dir / "save.txt");
    if (!bytes)
        return saved.empty() ? "" : "no save file after " + std::to_string(saved.size()) + " saves";
    std::string why;
    if (!Cobaltine::SaveFileCodec::DecodeDocument(*bytes, &why))
        return "the save does not decode: " + why;
    // Colouring only adds region ids, so a newer save is never shorter.
    if (!saved.empty() && long(bytes->size()) < saved.back())
        return "the save has " + std::to_string(bytes->size()) + " bytes, older than the last autosave (" +
               std::to_string(saved.back()) + " bytes)";
    // A save that decodes is not enough: a file whose name starts with save.txt.damaged also fails
    // the check.
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("save.txt.damaged"))
            return "a damaged save was kept: " + entry.path().string();
    return "";
}

// Returns the first failure as text and stops there, or an empty string when the rounds all hold.
// The count goes out through killedAfterASave.
std::string RunLane(const fs::path& base, unsigned seed, int& killedAfterASave) {
    const ColouringRun& setup = Prepare();
    // The fixed seed repeats the same draws on each run, though the point the game has reached at
    // the kill still depends on the machine's speed.
    std::mt19937 random(seed);
    // A kill moment: after 0 to 3 autosaves (so most kills hit a game that has saved, whatever the
    // speed of the machine), then a random part of an autosave period more.
    std::uniform_int_distribution<int> savesBefore(0, 3);
    std::uniform_int_distribution<int> delayMs(0, 700);
    for (int round = 0; round < RoundsPerLane; ++round) {
        const fs::path dir = base / ("round" + std::to_string(round));
        fs::create_directories(dir);
        GameProcess game;
        if (!game.Start(setup.resources, dir.string(), setup.script))
            return "cannot start the game";
        if (!game.WaitFor("Save file path", 60000))
            return "round " + std::to_string(round) + ": the game did not start:\n" + game.output;
        if (!game.WaitForSaves(size_t(savesBefore(random)), 60000))
            return "round " + std::to_string(round) + ": the game stopped saving while colouring:\n" +
                   game.output;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs(random));
        // Reads output while it waits, so autosaves reported during the delay count in
        // SavedSizes(); the wait ends early when ReadFor gives false.
        while (std::chrono::steady_clock::now() < until && game.ReadFor(10)) {
        }
        // SIGKILL can't be caught, so the game gets no chance to finish a write or save once more.
        const int status = game.SignalAndWait(SIGKILL);
        // A game that ended by itself was not killed while colouring, so the round would prove
        // nothing.
        if (!WIFSIGNALED(status))
            return "round " + std::to_string(round) + ": the game ended before the kill:\n" + game.output;
        if (!game.SavedSizes().empty())
            ++killedAfterASave; // reported, not asserted: the share depends on the kill moments drawn
        if (std::string failure = CheckSave(dir, game); !failure.empty())
            return "round " + std::to_string(round) + ": " + failure;
        fs::remove_all(dir);
    }
    return "";
}

} // namespace

TEST(GameDurability, KilledAtRandomWhileColouringTheSaveDecodesAndIsNeverOlderThanTheLastAutosave) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folders.
    const fs::path base = fs::temp_directory_path() / ("tintwork-durability-" + std::to_string(::getpid()));
    // Each lane writes its own slot, so no lock is needed; the joins below come before the slots
    // are read.
    std::array<std::string, Lanes> failures;
    std::array<int, Lanes> later{};
    std::vector<std::thread> lanes;
    for (int i = 0; i < Lanes; ++i)
        lanes.emplace_back(
            [&, i] { failures[i] = RunLane(base / std::to_string(i), 7919u * unsigned(i + 1), later[i]); });
    for (auto& t : lanes)
        t.join();
    fs::remove_all(base);
    int afterASave = 0;
    for (int i = 0; i < Lanes; ++i) {
        EXPECT_EQ(failures[i], "") << "lane " << i;
        afterASave += later[i];
    }
    RecordProperty("KilledAfterAnAutosave", afterASave);
}

TEST(GameDurability, SigtermAndSigintSaveBeforeTheGameEnds) {
    const ColouringRun& setup = Prepare();
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        const fs::path dir = fs::temp_directory_path() /
                             ("tintwork-signal-" + std::to_string(::getpid()) + "-" + std::to_string(signal));
        // Clears what an earlier process with the same id may have left, so an old save can't be
        // taken for this game's.
        fs::remove_all(dir);
        fs::create_directories(dir);
        GameProcess game;
        ASSERT_TRUE(game.Start(setup.resources, dir.string(), setup.script));
        ASSERT_TRUE(game.WaitFor("[SaveManager] Saved", 60000)) << game.output;
        game.ReadFor(300);
        // Counted after the extra reading, so a larger number later means a save was reported
        // after this point.
        const size_t before = game.SavedSizes().size();
        const int status = game.SignalAndWait(signal);
        // A normal exit with status 0 shows that the game handled the signal; the default action
        // would have ended it by the signal, and WIFEXITED would be false.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n"
                                                                   << game.output;
        EXPECT_GT(game.SavedSizes().size(), before) << "no save after the signal:\n" << game.output;
        EXPECT_EQ(CheckSave(dir, game), "");
        fs::remove_all(dir);
    }
}
