// Runs the tintwork-level executable of this build on files written by the test.
#include "LevelTestSupport.h"
#include "common/CommandRun.h"

#include "levels/LevelFileParser.h"
#include "levels/LevelFileWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using ToolRun = TestSupport::CommandRun;

// Gives a test a folder for its input files and runs the built tool on them as a separate process.
// The tests tell outcomes apart by exit status: 0 for success, 1 for a level that parses but is
// unsound, 2 for wrong usage or a file that is missing or malformed.
struct LevelToolFixture : ::testing::Test {
    std::filesystem::path dir;

    void SetUp() override {
        tool = TW_LEVEL_TOOL;
        ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
        // The process id keeps test processes that run side by side out of each other's folders;
        // within one process the tests run in turn and TearDown removes the folder after each.
        dir = std::filesystem::temp_directory_path() / ("tw_level_tool_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        auto path = dir / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the tool opens the path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path.string();
    }
    // args carries the subcommand and its operands in one string, separated by spaces; an empty
    // string means no arguments.
    ToolRun Run(const std::string& args) {
        return TestSupport::RunCommand(tool.string() + " " + args, (dir / "stderr.txt").string());
    }

    std::filesystem::path tool;
};

} // namespace

TEST_F(LevelToolFixture, InspectPrintsTheWorkedExampleAsJson) {
    auto run = Run("inspect " + WriteFile("we.bin", LevelTest::WorkedExample()));
    ASSERT_EQ(run.status, 0) << run.err;
    auto json = nlohmann::ordered_json::parse(run.out);
    // 31 words of four bytes: 7 for header and palette, 8 for region fields, 9 for points, 7 for
    // triangles.
    EXPECT_EQ(json["fileBytes"], 124);
    EXPECT_EQ(json["imageWidth"], 2);
    EXPECT_EQ(json["imageHeight"], 2);
    EXPECT_EQ(json["colors"], nlohmann::ordered_json::parse("[[255,0,0]]"));
    ASSERT_EQ(json["regions"].size(), 1u);
    // ordered_json compares objects with their key order, so this fixes the order of the printed
    // fields as well as their values. The maxima are inclusive: 0 + 2 - 1 = 1.
    EXPECT_EQ(json["regions"][0], nlohmann::ordered_json::parse(R"({"id":0,"colorIndex":0,
        "bounds":{"minX":0,"maxX":1,"minY":0,"maxY":1,"width":2,"height":2},"numberX":1,"numberY":1,
        "numberSize":1,"points":[[0.0,0.0],[2.0,0.0],[2.0,2.0],[0.0,2.0]],"triangles":[0,1,2,0,2,3]})"));
}

TEST_F(LevelToolFixture, CheckReportsATappableLevelSound) {
    std::string file =
        WriteFile("tap.bin", Cobaltine::Tintwork::LevelFileWriter::Write(LevelTest::TappableExample()));
    auto run = Run("check " + file);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, file + ": sound: 1 region, 1 colour, 4 points, 2 triangles\n");
    EXPECT_EQ(run.err, "");
}

// Of the four pixels, (0, 0) and (1, 1) lie on the diagonal the triangles share, (1, 0) on the
// edge y = 0 and (0, 1) on the edge x = 0.
TEST_F(LevelToolFixture, CheckAndPlayScriptAgreeThatNoTapColoursTheWorkedExample) {
    std::string file = WriteFile("we.bin", LevelTest::WorkedExample());
    auto check = Run("check " + file);
    EXPECT_EQ(check.status, 1) << check.err;
    EXPECT_EQ(
        check.out,
        file + ": unsound: 1 problem (no tappable pixel 1) in 1 region, 1 colour, 4 points, 2 triangles\n");
    EXPECT_EQ(check.err,
              file + ": no tappable pixel: Region 0 has no pixel a tap can colour: no whole pixel of it lies "
                     "strictly inside one of its triangles and outside every region before it.\n");
    auto play = Run("play-script " + file);
    EXPECT_EQ(play.status, 1);
    EXPECT_NE(play.err.find("1 colourable regions have no pixel a tap can colour"), std::string::npos)
        << play.err;
    // The tappable level passes both.
    std::string tappable =
        WriteFile("tap.bin", Cobaltine::Tintwork::LevelFileWriter::Write(LevelTest::TappableExample()));
    EXPECT_EQ(Run("check " + tappable).status, 0);
    auto script = Run("play-script " + tappable);
    EXPECT_EQ(script.status, 0) << script.err;
    // (2, 1) is strictly inside the triangle (0, 0), (4, 0), (4, 4), as 0 < 1 < 2 < 4.
    EXPECT_NE(script.out.find("tap-picture 2 1\n"), std::string::npos) << script.out;
}

TEST_F(LevelToolFixture, CheckReportsAnUnsoundLevelWithStatusOne) {
    // The tappable example with a second palette colour that no region uses.
    auto data = LevelTest::TappableExample();
    // This becomes index 1, while the only region has colorIndex 0.
    data.colors.push_back({0, 0, 1, 1});
    auto bytes = Cobaltine::Tintwork::LevelFileWriter::Write(data);
    std::string file = WriteFile("unused.bin", bytes);
    auto run = Run("check " + file);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out,
              file +
                  ": unsound: 1 problem (unused colour 1) in 1 region, 2 colours, 4 points, 2 triangles\n");
    EXPECT_EQ(run.err, file + ": unused colour: Colour 1 is used by no region.\n");
}

TEST_F(LevelToolFixture, TruncatedFileIsRefusedWithTheParseErrorAndStatusTwo) {
    auto bytes = LevelTest::WorkedExample();
    // The count's own four bytes end at byte 100, which leaves 123 - 100 = 23 of the 24 bytes that
    // six indices need.
    bytes.resize(123);
    std::string file = WriteFile("cut.bin", bytes);
    for (const char* sub : {"inspect", "check"}) {
        auto run = Run(std::string(sub) + " " + file);
        EXPECT_EQ(run.status, 2) << sub;
        EXPECT_EQ(run.out, "") << sub;
        EXPECT_EQ(run.err,
                  "tintwork-level: " + file +
                      ": parse error: Region 0: The triangle entry count 6 at byte 96 needs 24 more bytes "
                      "but only 23 remain.\n")
            << sub;
    }
}

TEST_F(LevelToolFixture, WrongUsageExitsWithStatusTwo) {
    // In turn: no subcommand, an unknown one, a missing operand, one too many, and a file that
    // does not exist.
    for (const char* args : {"", "frobnicate x", "inspect", "check a b", "inspect /no/such/file"})
        EXPECT_EQ(Run(args).status, 2) << args;
    EXPECT_EQ(Run("help").status, 0);
}
