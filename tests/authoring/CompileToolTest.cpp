// Runs the compile and export-csv subcommands of the tintwork-level executable of this build.
#include "CompilerTestPictures.h"
#include "TestPhoto.h"
#include "common/CommandRun.h"

#include "levels/LevelChecks.h"
#include "levels/LevelFileParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

namespace {

using ToolRun = TestSupport::CommandRun;

// Each test gets a scratch directory of its own, runs the level tool as a separate process through
// Run, and judges it from outside: exit status, captured output and the files left on disk. Inputs
// are made on the spot by Write, which returns the path to put on the command line. Compiled
// levels are read back with Read and go through LevelFileParser, so a test relies on what was
// stored and not only on what the tool printed.
struct CompileToolFixture : ::testing::Test {
    std::filesystem::path dir;
    std::filesystem::path tool = TW_LEVEL_TOOL;

    void SetUp() override {
        // A fatal failure here keeps the test body from running, so an unbuilt tool shows up as
        // one clear message with its path.
        ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
        // The process id and the test name together keep tests that run in parallel processes out
        // of each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("tw_compile_tool_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left by a killed run could still be here and
        // would upset the checks that nothing was written.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const auto path = dir / name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the tool is started on the returned path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path.string();
    }
    std::string Write(const std::string& name, const std::string& text) {
        return Write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    // A file that can't be opened reads as an empty string, so callers assert the tool's exit
    // status first.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ToolRun Run(const std::string& args) {
        // The error output goes beside the output directories, not into them, so it never appears
        // in a FilesUnder listing of res.
        return TestSupport::RunCommand(tool.string() + " " + args, (dir / "stderr.txt").string());
    }
    std::string ShapesPng() {
        return Write("shapes.png", CompilerTest::ShapesPicture().Draw(true).EncodePng());
    }
    // Directories are listed as well as files, with paths relative to root. A root that doesn't
    // exist gives an empty list instead of an exception.
    std::vector<std::string> FilesUnder(const std::filesystem::path& root) {
        std::vector<std::string> names;
        if (std::filesystem::exists(root))
            for (const auto& e : std::filesystem::recursive_directory_iterator(root))
                names.push_back(e.path().lexically_relative(root).string());
        // Directory iteration has no fixed order; sorting lets callers compare with a literal
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace

TEST_F(CompileToolFixture, CompileWritesTheDescriptorAndASoundLevelFile) {
    const auto out = dir / "res";
    // Size 0 keeps the picture's own 200 x 150 pixels. The two discs share one red, which is why
    // five regions need only four colours.
    const ToolRun run = Run("compile " + ShapesPng() + " --id shapes --out " + out.string() + " --size 0");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "levels/shapes: 200 x 150, 5 regions, 4 colours\n");
    // The list is compared whole, so a leftover temporary file would fail the test too.
    EXPECT_EQ(FilesUnder(out),
              (std::vector<std::string>{"levels", "levels/shapes.txt", "levels/shapes_bytes"}));
    EXPECT_EQ(Read(out / "levels" / "shapes.txt"), "shapes\nlevels/shapes");
    const std::string bytes = Read(out / "levels" / "shapes_bytes");
    // The span only views the string, so bytes has to stay alive while the parser reads it.
    auto parsed = Cobaltine::Tintwork::LevelFileParser::Parse(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.data->regions.size(), 5u);
    EXPECT_TRUE(Cobaltine::Tintwork::LevelChecks::Run(*parsed.data).Sound());
    const ToolRun check = Run("check " + (out / "levels" / "shapes_bytes").string());
    EXPECT_EQ(check.status, 0) << check.err;
    const ToolRun figures = Run("check --report " + (out / "levels" / "shapes_bytes").string());
    EXPECT_EQ(figures.status, 0) << figures.err;
    // The runs of spaces are part of the match: changing the column layout of the report breaks
    // these checks.
    for (const char* figure : {"regions           5 (5 to colour)", "colours           4",
                               "below tappable    0", "numbers outside   0", "smallest radius"})
        EXPECT_NE(figures.out.find(figure), std::string::npos) << figure << "\n" << figures.out;
}

TEST_F(CompileToolFixture, PaletteIsNumberedSoNeighbouringSwatchesDifferVisibly) {
    // Four squares of red, three of a red only delta E 11.7 away, two blue, one green: most regions
    // first would put the two reds side by side in the palette bar.
    const char* fills[] = {"#d04040", "#d04040", "#d04040", "#d04040", "#c85050",
                           "#c85050", "#c85050", "#4060d0", "#4060d0", "#40b060"};
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"500\" height=\"200\" viewBox=\"0 0 500 200\">"
        "<g stroke=\"#2b2438\" stroke-width=\"4\">";
    // Squares fill a 5 x 2 grid: i = 7 gives column 2, row 1, so x = 202 and y = 102. The 4-pixel
    // stroke straddles each edge and reaches 2 pixels outwards, so every cell is painted from
    // border to border. No background shows through to add an eleventh region or a fifth colour.
    for (int i = 0; i < 10; ++i)
        svg += "<rect x=\"" + std::to_string(2 + 100 * (i % 5)) + "\" y=\"" +
               std::to_string(2 + 100 * (i / 5)) + "\" width=\"96\" height=\"96\" fill=\"" + fills[i] +
               "\"/>";
    svg += "</g></svg>";
    const auto out = dir / "res";
    const ToolRun run = Run("compile " + Write("reds.svg", svg) + " --id reds --out " + out.string() +
                            " --size 500 --outline 2b2438");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string bytes = Read(out / "levels" / "reds_bytes");
    auto parsed = Cobaltine::Tintwork::LevelFileParser::Parse(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    const auto& colors = parsed.data->colors;
    ASSERT_EQ(colors.size(), 4u);
    auto hex = [](const Cobaltine::RgbaColor& c) {
        // Eight characters hold the hash sign, six hex digits and the terminating zero.
        char text[8];
        // Rounding matters because a channel stored as a float fraction can come back as 207.99
        // instead of 208, which truncation would turn into another colour.
        std::snprintf(text, sizeof text, "#%02x%02x%02x", int(std::lround(c.r * 255)),
                      int(std::lround(c.g * 255)), int(std::lround(c.b * 255)));
        return std::string(text);
    };
    // The most used colour stays first; the near-red moves behind the blue.
    EXPECT_EQ(hex(colors[0]), "#d04040");
    EXPECT_EQ(hex(colors[1]), "#4060d0");
    EXPECT_EQ(hex(colors[2]), "#c85050");
    EXPECT_EQ(hex(colors[3]), "#40b060");
    // Every region still carries its own colour after the renumbering.
    std::map<std::string, int> regionsOf;
    for (const auto& region : parsed.data->regions)
        ++regionsOf[hex(colors[size_t(region.colorIndex)])];
    // Reordering the palette without remapping the regions' indices would swap two counts here:
    // three regions of blue and two of the paler red.
    EXPECT_EQ(regionsOf,
              (std::map<std::string, int>{{"#d04040", 4}, {"#c85050", 3}, {"#4060d0", 2}, {"#40b060", 1}}));
}

TEST_F(CompileToolFixture, ReportPrintsTheQualityFiguresAndStageTimes) {
    const ToolRun run = Run("compile " + ShapesPng() + " --id shapes --out " + (dir / "res").string() +
                            " --size 300 --report");
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* figure :
         {"regions           5", "colours           4", "smallest radius", "below tappable    0", "coverage",
          "delta E", "vertices", "triangles", "file size", "time trace", "time total"})
        EXPECT_NE(run.out.find(figure), std::string::npos) << figure << "\n" << run.out;
    // The longer side grows from 200 to 300, a factor of 1.5, so the height becomes 150 x 1.5 =
    // 225.
    EXPECT_NE(run.out.find("300 x 225"), std::string::npos) << run.out;
}

TEST_F(CompileToolFixture, UnusableInputExitsWithStatusTwoAndWritesNothing) {
    std::vector<uint8_t> huge = Engine::Image(1, 1, {1, 2, 3, 255}).EncodePng();
    // In a PNG the width starts at byte 16 and the height at byte 20, each as four bytes with the
    // highest first. Setting the low two to 0x75 and 0x30 gives 0x7530 = 30000, while the file
    // itself stays tiny.
    for (int at : {16, 20}) {
        huge[size_t(at) + 2] = 0x75;
        huge[size_t(at) + 3] = 0x30;
    }
    const std::string out = (dir / "res").string();
    struct Case {
        std::string args;
        const char* message;
    };
    // Building this array also writes the input files, so they all exist before the first run;
    // missing.svg is named but deliberately not created.
    const Case cases[] = {
        {"compile " + Write("text.png", "not a picture at all") + " --id a --out " + out,
         "not a PNG, JPEG or SVG"},
        {"compile " + Write("one.png", Engine::Image(20, 20, {9, 9, 200, 255}).EncodePng()) +
             " --id a --out " + out,
         "only one colour"},
        {"compile " + Write("clear.png", Engine::Image(20, 20, {0, 0, 0, 0}).EncodePng()) + " --id a --out " +
             out,
         "empty"},
        {"compile " + Write("huge.png", huge) + " --id a --out " + out, "30000 x 30000"},
        {"compile " +
             Write("outside.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='9' height='9'>"
                                  "<image href='file:///etc/hostname' width='9' height='9'/></svg>") +
             " --id a --out " + out,
         "outside itself"},
        {"compile " + (dir / "missing.svg").string() + " --id a --out " + out, "no such file"},
        {"compile " + ShapesPng() + " --id ../a --out " + out, "not usable"},
        {"compile " + ShapesPng() + " --id a", "--id and --out are required"},
        {"compile " + ShapesPng() + " --id a --out " + out + " --size -4", "--size"},
        {"compile " + ShapesPng() + " --id a --out " + out + " --colour red", "unknown option"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Run(c.args);
        // Exactly 2 is required, not just any failure, so a crash can't pass for a refusal.
        EXPECT_EQ(run.status, 2) << c.args << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << "\n" << run.err;
    }
    // The cases that name an output directory all share this one, so a single look at the end
    // covers them. Not even an empty directory may be left.
    EXPECT_FALSE(std::filesystem::exists(dir / "res"));
}

TEST_F(CompileToolFixture, AFailedCompileLeavesTheEarlierLevelInPlace) {
    const auto out = dir / "res";
    ASSERT_EQ(Run("compile " + ShapesPng() + " --id shapes --out " + out.string() + " --size 0").status, 0);
    const std::string before = Read(out / "levels" / "shapes_bytes");
    const std::string bad = Write("bad.png", Engine::Image(20, 20, {9, 9, 200, 255}).EncodePng());
    // Same id and output directory as the good compile, but a one-colour picture, so a tool that
    // wrote before it had finished checking would damage the stored level.
    EXPECT_EQ(Run("compile " + bad + " --id shapes --out " + out.string()).status, 2);
    EXPECT_EQ(Read(out / "levels" / "shapes_bytes"), before);
    EXPECT_EQ(FilesUnder(out),
              (std::vector<std::string>{"levels", "levels/shapes.txt", "levels/shapes_bytes"}));
}

TEST_F(CompileToolFixture, ExportCsvWritesTheGridAndPaletteOfAPicture) {
    // 3 x 2 picture: red top row, then white, white, blue.
    Engine::Image picture(3, 2, {255, 0, 0, 255});
    picture.SetPixel(0, 1, {255, 255, 255, 255});
    picture.SetPixel(1, 1, {255, 255, 255, 255});
    picture.SetPixel(2, 1, {0, 0, 255, 255});
    const ToolRun run = Run("export-csv " + Write("p.png", picture.EncodePng()) + " --id pic --out " +
                            (dir / "csv").string() + " --blank-color ffffff --locked 5");
    ASSERT_EQ(run.status, 0) << run.err;
    // After the size 3,2 come the grid rows from the top, then the palette as fractions of one.
    // White is the blank colour: its cells are -1 and it gets no palette entry, so blue has index
    // 1.
    EXPECT_EQ(Read(dir / "csv" / "pic.csv"), "1\npic\nTrue,5\nFalse,0\n3,2\n0,0,0\n-1,-1,1\n1,0,0\n0,0,1");
    const ToolRun bad =
        Run("export-csv " + Write("x.svg", "<svg") + " --id pic --out " + (dir / "csv").string());
    EXPECT_EQ(bad.status, 2);
}

TEST_F(CompileToolFixture, PhotoModeCompilesAPhotoAndRefusesABadColourCount) {
    const std::string photo = Write("photo.png", PhotoTest::GradientPhoto(400, 300).EncodePng());
    const auto out = dir / "res";
    const ToolRun run =
        Run("compile " + photo + " --photo 12 --id photo --out " + out.string() + " --size 400");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string bytes = Read(out / "levels" / "photo_bytes");
    auto parsed = Cobaltine::Tintwork::LevelFileParser::Parse(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    // The number given to --photo is an upper limit; the level may end up with fewer colours.
    EXPECT_LE(parsed.data->colors.size(), 12u);
    EXPECT_TRUE(Cobaltine::Tintwork::LevelChecks::Run(*parsed.data).Sound());
    // 1 and 65 lie just outside the accepted range at either end, and the last value isn't a
    // number at all.
    for (const char* bad : {"1", "65", "many"}) {
        const ToolRun refused =
            Run("compile " + photo + " --photo " + bad + " --id p2 --out " + (dir / "res2").string());
        EXPECT_NE(refused.status, 0) << bad;
        EXPECT_NE(refused.err.find("--photo takes a whole number from 2 to 64"), std::string::npos)
            << refused.err;
    }
    // The refused runs use a second directory because res already holds the level compiled above.
    EXPECT_FALSE(std::filesystem::exists(dir / "res2"));
}
