// The game binary's --import, end to end: headless, it imports, prints where the level went and
// exits; a refused file changes nothing; a second run sees the first level; --remove-import
// deletes it.
#include "ImportFiles.h"
#include "common/CommandRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using GameRun = TestSupport::CommandRun;

// Starts the game as a separate process on a data folder of its own, then judges the run by its
// exit status, its two output streams and the files it leaves. Write puts the input pictures
// beside data, not in it, and Game sends the stderr file there too, so whatever appears under data
// comes from the game. Runs within one test share that folder, which is how a later run can see
// the levels of an earlier one.
struct ImportCommandFixture : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tw_import_cli_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by a run that was killed could carry the same process id and test name;
        // its files would spoil the checks for existing and empty paths.
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path path = dir / name;
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before the game is started on the path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path.string();
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The parts are joined with plain spaces and no quoting, so file names passed in args must not
    // contain spaces.
    GameRun Game(const std::string& args) {
        return TestSupport::RunCommand(std::string(TW_GAME_BINARY) + " --headless --data-dir " +
                                           (dir / "data").string() + " " + args,
                                       (dir / "stderr.txt").string());
    }
};

TEST_F(ImportCommandFixture, HeadlessImportPrintsWhereTheLevelWentAndARestartKeepsIt) {
    const fs::path imported = dir / "data" / "imported";
    const GameRun first = Game("--import " + Write("sunset.png", ImportTest::PhotoPng()) + " --photo 12");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string descriptor = (imported / "levels" / "my-sunset.txt").string();
    // rfind from position 0 can match only at the start, so a result of 0 means that the output
    // begins with this text. What follows "(photo, " is left open.
    EXPECT_EQ(first.out.rfind("imported \"sunset\" as my-sunset: " + descriptor + " (photo, ", 0), 0u)
        << first.out;
    EXPECT_TRUE(fs::exists(imported / "levels" / "my-sunset_bytes"));

    // This is a new process: both ids in the index afterwards mean that it read the first run's
    // list and added to it.
    const GameRun second = Game("--import " + Write("flat.svg", ImportTest::FlatSvg()));
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("as my-flat: "), std::string::npos) << second.out;
    const std::string index = Read(imported / "index.json");
    EXPECT_NE(index.find("\"my-sunset\""), std::string::npos) << index;
    EXPECT_NE(index.find("\"my-flat\""), std::string::npos) << index;

    const GameRun removed = Game("--remove-import my-sunset");
    ASSERT_EQ(removed.status, 0) << removed.err;
    EXPECT_FALSE(fs::exists(imported / "levels" / "my-sunset_bytes"));
    EXPECT_EQ(Read(imported / "index.json").find("\"my-sunset\""), std::string::npos);
    EXPECT_TRUE(fs::exists(imported / "levels" / "my-flat_bytes"));
}

TEST_F(ImportCommandFixture, ARefusedFileSaysWhyAndLeavesTheDataFolderEmpty) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // The last case is plain text under a .jpg name: the extension alone does not make it a
    // picture.
    const Case cases[] = {
        {"huge.png", ImportTest::HugeHeaderPng(), "100000 x 100000 pixels"},
        {"half.png", ImportTest::TruncatedPng(), "cannot read the PNG picture"},
        {"letter.jpg", ImportTest::Bytes("Dear player, ..."), "not a picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.name, c.bytes);
        const GameRun run = Game("--import " + path);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("tintwork: cannot import " + path + ": "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
        // The cases share one data folder, and even an empty subfolder left by a refused import
        // fails this check.
        EXPECT_TRUE(fs::is_empty(dir / "data"));
    }
    // x.png does not exist, yet the complaint is about the option: 100 is over 64, and a bad
    // argument gives status 2 where a refused file gives 1.
    const GameRun bad = Game("--import x.png --photo 100");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--photo wants a number of colours from 2 to 64"), std::string::npos) << bad.err;
}

} // namespace
