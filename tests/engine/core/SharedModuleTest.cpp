// Modules of our own opened on first use: found in the folders given, their entries called; a
// missing module, a file that is not a module and a missing entry each give none with a logged
// reason (logged once), never a crash.
#include "engine/SharedModule.h"
#include "common/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Engine::SharedModule;
using SumFunction = int(const int*, int);
constexpr const char* TestModule = "libtw_test_module.so";
constexpr const char* SumEntry = "TintworkTestModuleSum";

// Whether an error line of the capture contains text (the loader's own reasons vary).
bool ErrorContains(const Cobaltine::LogCapture& log, const std::string& text) {
    // Only error lines are searched, and a part of a line is enough.
    for (const std::string& line : log.Texts(Cobaltine::LogLevel::Error))
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// Each test gets an empty folder of its own, named after the process and the test, so runs side by
// side do not share it and messages that quote the folder differ from test to test.
struct SharedModuleFixture : ::testing::Test {
    fs::path empty;
    void SetUp() override {
        empty = fs::temp_directory_path() / ("tw_modules_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(empty);
    }
    void TearDown() override {
        // The search folders are static and would carry over into the next test; an empty list
        // brings the defaults back.
        SharedModule::SetSearchDirs({});
        fs::remove_all(empty);
    }
};

TEST_F(SharedModuleFixture, AModuleInAFolderLookedInIsOpenedAndItsEntryRuns) {
    // The folder without the module first: the next one is looked in.
    SharedModule::SetSearchDirs({empty.string(), TW_TEST_MODULE_DIR});
    Cobaltine::LogCapture log;
    // The entry is called through the type given here, so SumFunction must match how the module
    // defines it.
    auto* sum = SharedModule::Function<SumFunction>(TestModule, SumEntry);
    ASSERT_NE(sum, nullptr);
    const int values[] = {3, 5, 7, 11};
    // 3 + 5 + 7 + 11 = 26, so the call really reached the module with both arguments intact.
    EXPECT_EQ(sum(values, 4), 26);
    EXPECT_EQ(SharedModule::Function<SumFunction>(TestModule, SumEntry), sum); // opened once, kept
    EXPECT_EQ(log.Count(Cobaltine::LogLevel::Error), 0u);
}

TEST_F(SharedModuleFixture, AMissingModuleGivesNoneWithTheFoldersLookedInLoggedOnce) {
    SharedModule::SetSearchDirs({empty.string()});
    Cobaltine::LogCapture log;
    std::string why;
    EXPECT_EQ(SharedModule::Entry(TestModule, SumEntry, &why), nullptr);
    EXPECT_NE(why.find("The module libtw_test_module.so is missing (looked in " + empty.string() + ")"),
              std::string::npos)
        << why;
    // The second failure gives none again but adds no line, so the log still holds one error,
    // equal to the reason handed to the caller.
    EXPECT_EQ(SharedModule::Entry(TestModule, SumEntry), nullptr);
    ASSERT_EQ(log.Texts(Cobaltine::LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.Texts(Cobaltine::LogLevel::Error)[0], "[Module] " + why);
}

TEST_F(SharedModuleFixture, AnOpenModuleNoLongerInAnyFolderCountsAsMissing) {
    SharedModule::SetSearchDirs({TW_TEST_MODULE_DIR});
    // This first lookup must succeed, as the test is about a module that is already open when its
    // folder leaves the list.
    ASSERT_NE(SharedModule::Entry(TestModule, SumEntry), nullptr);
    SharedModule::SetSearchDirs({empty.string()});
    Cobaltine::LogCapture log;
    // The folders count on every lookup: an entry found earlier is not handed out once no folder
    // in the list holds the module.
    EXPECT_EQ(SharedModule::Entry(TestModule, SumEntry), nullptr);
    EXPECT_TRUE(
        log.Contains(Cobaltine::LogLevel::Error, "[Module] The module libtw_test_module.so is missing "
                                                 "(looked in " +
                                                     empty.string() + ")"));
}

TEST_F(SharedModuleFixture, AFileThatIsNotAModuleAndAMissingEntryAreRefusedWithTheReason) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // lookup opens the file.
    std::ofstream(empty / "libtw_broken.so") << "not an ELF file";
    // One list serves both cases: the broken file lies in the first folder, the real module in the
    // second.
    SharedModule::SetSearchDirs({empty.string(), TW_TEST_MODULE_DIR});
    struct Case {
        const char* file;
        const char* entry;
        std::string dir; // where the file is found
        const char* reason;
    } cases[] = {
        {"libtw_broken.so", SumEntry, empty.string(), "cannot be opened"},
        {TestModule, "NoSuchEntry", TW_TEST_MODULE_DIR, "has no entry NoSuchEntry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Cobaltine::LogCapture log;
        std::string why;
        EXPECT_EQ(SharedModule::Entry(c.file, c.entry, &why), nullptr);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        // The message must name the full path of the file that was found, not just the name asked
        // for. The space after it makes sure the path ends there.
        EXPECT_TRUE(ErrorContains(log, "[Module] The module " + (fs::path(c.dir) / c.file).string() + " "));
        EXPECT_TRUE(ErrorContains(log, c.reason));
    }
}

TEST_F(SharedModuleFixture, TheDefaultsAreTheExecutablesFolderThenTheInstallFolderThenTheBuildFolder) {
    // Read before any folders are set, so these are the defaults, kept for the comparison at the
    // end.
    const auto dirs = SharedModule::SearchDirs();
    const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path();
    // An assertion, not an expectation: the indexing below needs three entries.
    ASSERT_GE(dirs.size(), 3u);
    EXPECT_EQ(dirs[0], exe.string());
    // The path is tidied as text only, so the folder need not exist: /x/bin/../lib/tintwork
    // becomes /x/lib/tintwork.
    EXPECT_EQ(dirs[1], (exe / ".." / "lib" / "tintwork").lexically_normal().string());
    EXPECT_EQ(dirs[2], TW_BINARY_DIR);
    // Given folders replace the defaults until they are cleared.
    SharedModule::SetSearchDirs({empty.string()});
    EXPECT_EQ(SharedModule::SearchDirs(), std::vector<std::string>{empty.string()});
    SharedModule::SetSearchDirs({});
    EXPECT_EQ(SharedModule::SearchDirs(), dirs);
}

} // namespace
