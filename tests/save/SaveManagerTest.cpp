/*
 * Runs the save manager inside a real scene, with small saveables and a temporary data directory,
 * and compares the decoded file with exact JSON text. Saveables register and may ask for their
 * section; pausing the scene or destroying it makes the manager collect the sections and write
 * them. Later tests cover damaged, unreadable and oversized files, duplicate ids and managers, and
 * saveables that enlist before a manager exists.
 */
#include "save/SaveManager.h"
#include "TempDataDir.h"
#include "common/Log.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>

using Cobaltine::LogCapture;
using Cobaltine::LogLevel;
using Cobaltine::SaveFileCodec;
using Cobaltine::SaveManager;
using TestSupport::TempDataDir;

namespace {

// A saveable holding one section; like every saveable it unregisters before it goes away.
struct FakeSaveable : Cobaltine::ISaveable {
    FakeSaveable(std::string id, nlohmann::ordered_json state) : id(std::move(id)), state(std::move(state)) {}
    ~FakeSaveable() override {
        // A saveable local to a test normally goes before the fixture's scene, and unregistering
        // keeps the manager's closing save from calling a dead object. When a test resets the
        // scene first, there is no instance left to tell.
        if (SaveManager::Exists())
            SaveManager::Instance()->Unregister(*this);
    }
    std::string SaveId() const override { return id; }
    nlohmann::ordered_json Save() const override { return state; }
    std::string id;
    nlohmann::ordered_json state;
};

struct SaveManagerTest : ::testing::Test {
    TempDataDir dir;
    LogCapture log;
    // Declared last so that it is destroyed first: the manager saves as it goes and still needs
    // the directory and the log capture.
    std::unique_ptr<Engine::Scene> scene = std::make_unique<Engine::Scene>();

    SaveManager& AddManager() { return scene->CreateObject("save").AddComponent<SaveManager>(); }
    // A missing or undecodable file comes back as a marker text, so a failed comparison shows
    // which of the two happened.
    std::string SavedText() {
        auto bytes = TempDataDir::Read(dir.SaveFile());
        return bytes ? SaveFileCodec::DecodeText(*bytes).value_or("<not UTF-8>") : "<no file>";
    }
    void WriteSave(const std::string& jsonText) {
        TempDataDir::Write(dir.SaveFile(), SaveFileCodec::Encode(jsonText));
    }
};

} // namespace

TEST_F(SaveManagerTest, WritesSectionsInRegistrationOrderOnPauseNotOnResume) {
    SaveManager& manager = AddManager();
    // Registered as b then a, so sorting the sections by name would fail the comparison; the keys
    // inside each section keep their order too.
    FakeSaveable b("b_section", {{"x", true}, {"y", {1, 2}}});
    FakeSaveable a("a_section", {{"name", "z"}, {"n", -4}});
    manager.Register(b);
    manager.Register(a);
    scene->SetPaused(false);
    EXPECT_EQ(SavedText(), "<no file>");
    scene->SetPaused(true);
    EXPECT_EQ(SavedText(), R"({"b_section":{"x":true,"y":[1,2]},"a_section":{"name":"z","n":-4}})");
    EXPECT_EQ(manager.SaveFilePath(), dir.Path() + "/save.txt");
}

TEST_F(SaveManagerTest, LogsThePathBeforeItsFirstFrame) {
    AddManager();
    Engine::FixedClock clock;
    scene->Step(clock);
    scene->Step(clock);
    // The whole list is compared after two steps, so a second path line from the second frame
    // would fail.
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{"Save file path: " + dir.SaveFile()});
}

TEST_F(SaveManagerTest, SavesWhenDestroyedWithTheLastStateOfSaveablesGoneBeforeIt) {
    SaveManager& manager = AddManager();
    FakeSaveable gone("gone", {{"v", 1}}), kept("kept", {{"v", 2}});
    manager.Register(gone);
    manager.Register(kept);
    gone.state["v"] = 10;
    manager.Unregister(gone); // its section as it was when it went away
    gone.state["v"] = 99;
    // Destroying the scene writes the file while both saveables are still alive. The 99 set after
    // unregistering must not show, because the manager took the section (v = 10) during
    // Unregister.
    scene.reset();
    EXPECT_EQ(SavedText(), R"({"gone":{"v":10},"kept":{"v":2}})");
}

TEST_F(SaveManagerTest, ReadsTheFileOnceAndAnswersLateRequestsFromIt) {
    WriteSave(R"({"one":{"v":1},"two":{"v":2}})");
    SaveManager& manager = AddManager();
    FakeSaveable one("one", {{"v", 1}});
    manager.Register(one);
    EXPECT_EQ(manager.LoadSave(one), (nlohmann::ordered_json{{"v", 1}}));
    // Differs from the value read, so that the file after the pause (5) and the file as first read
    // (1) can be told apart.
    one.state["v"] = 5;
    scene->SetPaused(true);
    // "two" has no saveable yet: it is written back as read, never dropped.
    EXPECT_EQ(SavedText(), R"({"one":{"v":5},"two":{"v":2}})");
    // A section asked for after the save still comes from the file as the run found it.
    EXPECT_EQ(manager.LoadSave("two"), (nlohmann::ordered_json{{"v", 2}}));
    // The file on disk now holds 5 for this section; an answer of 1 shows that it was not read
    // again.
    EXPECT_EQ(manager.LoadSave("one"), (nlohmann::ordered_json{{"v", 1}}));
    EXPECT_FALSE(manager.LoadSave("three"));
}

TEST_F(SaveManagerTest, MissingOrEmptyFileGivesNoSectionsAndKeepsNothing) {
    // The first request meets no file and the second an empty one. Neither counts as damage, so
    // there is no error and no kept copy.
    SaveManager& manager = AddManager();
    EXPECT_FALSE(manager.LoadSave("one"));
    TempDataDir::Write(dir.SaveFile(), ""); // appears later in the run: looked for again
    EXPECT_FALSE(manager.LoadSave("one"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(dir.FilesStartingWith("save.txt.damaged").empty());
}

TEST_F(SaveManagerTest, DamagedFileIsKeptAndTreatedAsMissing) {
    // Cut off inside the second key before encoding: the bytes still decode to text and only the
    // JSON parse fails, which gives the reason expected in the log.
    const std::string garbage = SaveFileCodec::Encode(R"({"one":{"v":1},"tw)");
    TempDataDir::Write(dir.SaveFile(), garbage);
    SaveManager& manager = AddManager();
    FakeSaveable one("one", {{"v", 7}});
    manager.Register(one);
    EXPECT_FALSE(manager.LoadSave(one));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "[SaveManager] The save file " + dir.SaveFile() +
                                          " is damaged (the text is not JSON); it is treated as missing."));
    auto kept = dir.FilesStartingWith("save.txt.damaged-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], manager.KeptDamagedFilePath());
    scene->SetPaused(true);
    // Nothing is salvaged from the damaged text: the new file holds only the registered saveable's
    // own state.
    EXPECT_EQ(SavedText(), R"({"one":{"v":7}})");
    EXPECT_EQ(TempDataDir::Read(kept[0]), garbage);
    // A second save must not set the damaged file aside again; the count stays at one.
    scene->SetPaused(true);
    EXPECT_EQ(dir.FilesStartingWith("save.txt.damaged-").size(), 1u);
}

TEST_F(SaveManagerTest, DamagedSectionReportedAfterASaveStillKeepsTheOriginalFile) {
    const std::string original = R"({"one":{"v":"not a number"}})";
    WriteSave(original);
    SaveManager& manager = AddManager();
    FakeSaveable one("one", {{"v", 0}});
    manager.Register(one);
    // The section is valid JSON, so the manager hands it out; only the saveable can tell that its
    // value has the wrong type.
    ASSERT_TRUE(manager.LoadSave(one));
    scene->SetPaused(true); // overwrites the file before the damage is known
    manager.ReportDamaged("one", "\"v\" is not an integer");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[SaveManager] The section \"one\" of the save file is damaged "
                                              "(\"v\" is not an integer); it is treated as missing."));
    // By now the file on disk holds v = 0, so the kept copy has to come from what the manager read
    // earlier, not from the current file.
    auto kept = dir.FilesStartingWith("save.txt.damaged-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(SaveFileCodec::DecodeText(*TempDataDir::Read(kept[0])), original);
}

TEST_F(SaveManagerTest, UnreadableSaveIsMovedAsideNotOverwritten) {
    // A directory at the save path makes the read fail for a reason other than damage, and the
    // file inside it shows that the whole entry was moved.
    std::filesystem::create_directory(dir.SaveFile());
    TempDataDir::Write(dir.SaveFile() + "/inside", "x");
    SaveManager& manager = AddManager();
    EXPECT_FALSE(manager.LoadSave("one"));
    ASSERT_FALSE(manager.KeptDamagedFilePath().empty());
    EXPECT_EQ(TempDataDir::Read(manager.KeptDamagedFilePath() + "/inside"), "x");
    scene->SetPaused(true);
    // With the path free again, a save with no saveables writes an empty object.
    EXPECT_EQ(SavedText(), "{}");
}

TEST_F(SaveManagerTest, SecondSaveableWithTheSameIdIsRefused) {
    SaveManager& manager = AddManager();
    FakeSaveable first("same", {{"v", 1}}), second("same", {{"v", 2}});
    manager.Register(first);
    // Registering the same object twice does no harm: its section is still written once. Only a
    // different object with the same id is refused, and the first one keeps the section.
    manager.Register(first);
    manager.Register(second);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[SaveManager] A saveable with the SaveId \"same\" is already "
                                              "registered; the second one is not saved."));
    scene->SetPaused(true);
    EXPECT_EQ(SavedText(), R"({"same":{"v":1}})");
}

TEST_F(SaveManagerTest, SecondSaveManagerNeverWritesTheFile) {
    SaveManager& manager = AddManager();
    FakeSaveable one("one", {{"v", 1}});
    manager.Register(one);
    scene->SetPaused(true);
    scene->CreateObject("extra").AddComponent<SaveManager>();
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "[SingletonComponent] Instance already set for type SaveManager"));
    one.state["v"] = 2;
    scene->SetPaused(true); // both get the notification; the file holds the instance's save
    // Only the first manager knows this saveable, so v = 2 can come from its save alone.
    EXPECT_EQ(SavedText(), R"({"one":{"v":2}})");
}

namespace {
// A saveable that enlists itself, as the game's managers do, and records the section it read.
struct EnlistedSaveable : FakeSaveable {
    // With a manager present the section is read here at once. Without one the saveable waits, and
    // SectionAvailable reads it when a manager appears.
    EnlistedSaveable(std::string id, nlohmann::ordered_json state)
        : FakeSaveable(std::move(id), std::move(state)) {
        SaveManager::Enlist(*this);
        Read();
    }
    // Runs before the base destructor, which unregisters only if a manager exists; withdrawing
    // also takes the saveable off the waiting list when there is none.
    ~EnlistedSaveable() override { SaveManager::Withdraw(*this); }
    void SectionAvailable() override { Read(); }
    void Read() {
        if (SaveManager::Exists())
            if (auto section = SaveManager::Instance()->LoadSave(*this))
                read = *section;
    }
    // Kept apart from state, so a test can see both what was loaded (1) and what is saved
    // afterwards (10).
    nlohmann::ordered_json read;
};
} // namespace

TEST_F(SaveManagerTest, ASaveableCreatedBeforeTheManagerRegistersWhenItAppears) {
    struct Order {
        const char* name;
        bool managerFirst;
    } orders[] = {{"saveables first", false}, {"manager first", true}};
    for (const Order& o : orders) {
        scene = std::make_unique<Engine::Scene>();
        // Written anew for each order, because the round before left its own save in the same
        // directory.
        WriteSave(R"({"early":{"n":1},"late":{"n":2}})");
        if (o.managerFirst)
            AddManager();
        auto early = std::make_unique<EnlistedSaveable>("early", nlohmann::ordered_json{{"n", 10}});
        auto late = std::make_unique<EnlistedSaveable>("late", nlohmann::ordered_json{{"n", 20}});
        // Without a manager both saveables wait; with one they register as they enlist, so nobody
        // waits.
        EXPECT_EQ(SaveManager::WaitingCount(), o.managerFirst ? 0u : 2u) << o.name;
        if (!o.managerFirst)
            AddManager();
        EXPECT_EQ(SaveManager::WaitingCount(), 0u) << o.name;
        EXPECT_EQ(early->read, (nlohmann::ordered_json{{"n", 1}})) << o.name << ": read its section";
        EXPECT_EQ(late->read, (nlohmann::ordered_json{{"n", 2}})) << o.name;
        scene->SetPaused(true);
        EXPECT_EQ(SavedText(), R"({"early":{"n":10},"late":{"n":20}})") << o.name;
        // The saveables go before the scene, and the next round starts with no manager and an
        // empty waiting list.
        early.reset();
        late.reset();
        scene.reset();
    }
}

TEST_F(SaveManagerTest, AWithdrawnSaveableNeverReachesALaterManager) {
    {
        EnlistedSaveable gone("gone", {{"n", 1}});
        // There is no manager yet, so the saveable waits. A stale entry left after this block
        // would have the next manager call a destroyed object.
        EXPECT_EQ(SaveManager::WaitingCount(), 1u);
    }
    EXPECT_EQ(SaveManager::WaitingCount(), 0u);
    AddManager();
    scene->SetPaused(true);
    EXPECT_EQ(SavedText(), "{}");
}

TEST_F(SaveManagerTest, ASectionWithoutASaveableIsWrittenBackAndTheSaveSaysSo) {
    WriteSave(R"({"mine":{"n":1},"orphan":{"kept":[1,2]}})");
    SaveManager& manager = AddManager();
    FakeSaveable mine("mine", {{"n", 5}});
    manager.Register(mine);
    // Asking for one section makes the manager read the file, and so learn of the orphan it must
    // carry over.
    EXPECT_TRUE(manager.LoadSave(mine));
    scene->SetPaused(true);
    EXPECT_EQ(SavedText(), R"({"mine":{"n":5},"orphan":{"kept":[1,2]}})");
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[SaveManager] No saveable is registered for the section \"orphan\" "
                             "that was read from the save file; it is written back as it was read."));
}

TEST_F(SaveManagerTest, ASaveBeyondTheSizeLimitIsMovedAsideUnreadAndDefaultsApply) {
    // A valid document padded with white space past the limit: even readable bytes are refused.
    const std::string head = SaveFileCodec::Encode(R"({"one":{"a":1}})");
    TempDataDir::Write(dir.SaveFile(), head);
    // The added length is filled with zero bytes, and the file ends one byte past the limit. The
    // error expected below names the size, not the content.
    std::filesystem::resize_file(dir.SaveFile(), SaveManager::MaxSaveFileBytes + 1);
    FakeSaveable one("one", {{"a", 2}});
    SaveManager& manager = AddManager();
    manager.Register(one);
    EXPECT_FALSE(manager.LoadSave(one));
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("more than the 33554432 a save can be"), std::string::npos) << errors[0];
    ASSERT_FALSE(manager.KeptDamagedFilePath().empty());
    // The file set aside keeps its full length; it is not cut down to the limit.
    EXPECT_EQ(std::filesystem::file_size(manager.KeptDamagedFilePath()), SaveManager::MaxSaveFileBytes + 1);
    scene->SetPaused(true);
    EXPECT_EQ(SavedText(), R"({"one":{"a":2}})");
}
