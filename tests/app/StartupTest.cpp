// Starting the game on damaged resources: a damaged picture of the catalogue is reported (naming the
// level, the file and what is wrong) and passed over, the gallery never stands in for the game, and
// without any font the game says so and stops with a non-zero status.
#include "app/AppMain.h"
#include "app/CommandLine.h"
#include "common/Log.h"
#include "engine/Resources.h"
#include "levels/LevelFileData.h"
#include "levels/LevelFileWriter.h"
#include "levels/RectRegion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;
namespace fs = std::filesystem;

namespace {

// Builds a small resource folder by hand, damages parts of it and starts the real app on it inside
// the test process. A test writes fonts, levels and a catalogue under root, then calls Run, which
// parses a command line and returns the exit status of RunApp. Said looks for the matching
// messages in the captured log. The log grows over all runs of a test until it is cleared, so a
// test with several starts clears it in between.
struct Startup : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("tw-startup-" + std::to_string(::getpid()));
    LogCapture log;

    void SetUp() override {
        // Clears what an earlier process with the same id may have left behind.
        fs::remove_all(root);
        fs::create_directories(root / "levels");
        fs::create_directories(root / "fonts");
        fs::create_directories(root / "data");
        // Needed for FirstCatalogueLevel, which a test calls directly; Run passes the folder on
        // the command line as well.
        Engine::Resources::SetRoot(root.string());
    }
    void TearDown() override {
        Engine::Resources::SetRoot(TW_APP_TEST_RESOURCES);
        // With an error code the removal cannot throw, so a leftover file does not fail the test.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Binary, so that level bytes land unchanged. An existing file is replaced, but the folder
    // must already be there.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(root / path, std::ios::binary) << text;
    }
    // Throws if the font is already in place, so copy each one once per test.
    void CopyFont(const char* name) {
        fs::copy_file(fs::path(TW_APP_TEST_RESOURCES) / "fonts" / name, root / "fonts" / name);
    }
    // A level "id" whose descriptor and file are sound.
    void WriteLevel(const std::string& id) {
        LevelFileData file;
        file.imageWidth = 20;
        file.imageHeight = 10;
        file.colors = {RgbaColor(1, 0, 0)};
        file.regions = {RectRegion(0, 0, 1, 1, 9, 9)};
        const auto bytes = LevelFileWriter::Write(file);
        // The descriptor has two lines, the id and the resource path without its ending: for "cut"
        // these are cut and levels/cut, and the data goes to levels/cut_bytes.
        Write("levels/" + id + ".txt", id + "\nlevels/" + id);
        Write("levels/" + id + "_bytes", std::string(bytes.begin(), bytes.end()));
    }
    // Writes the entries in the order given, which fixes the picture numbers in the messages. The
    // ids need no files behind them, and they go into the JSON unescaped, so keep them plain.
    void WriteCatalogue(std::initializer_list<const char*> ids) {
        std::string levels;
        for (const char* id : ids)
            levels += std::string(levels.empty() ? "" : ",") + R"({"levelFile": "levels/)" + id +
                      R"(.txt", "coinsToAward": 10, "locked": false, "coinsToUnlock": 0})";
        Write("catalogue.json",
              R"({"awardHints": true, "categories": [{"displayName": "Animals", "levels": [)" + levels +
                  "]}]}");
    }
    // Whether a line of that level holds the text.
    bool Said(LogLevel level, const std::string& text) const {
        // The text may stand anywhere within a single line, but the level must match exactly: a
        // warning is not found among the errors.
        for (const std::string& line : log.Texts(level))
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    int Run(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless", "--resources", root.string(), "--data-dir",
                                         (root / "data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        auto cl = CommandLine::Parse(args, error);
        EXPECT_TRUE(cl) << error;
        // A command line that does not parse gives -1, which cannot be mistaken for the 0 or 1 the
        // tests expect.
        return cl ? RunApp(*cl) : -1;
    }
};

} // namespace

TEST_F(Startup, DamagedPicturesArePassedOverWithTheLevelTheFileAndWhatIsWrong) {
    CopyFont("Quicksand-Bold.ttf");
    // Four kinds of damage come before the sound level, so the search must get past them all.
    // Counted from 1, gone is picture 1 and missing_file is picture 4.
    WriteCatalogue({"gone", "one_line", "cut", "missing_file", "fine"});
    // gone: no descriptor at all.
    Write("levels/one_line.txt", "one_line");
    WriteLevel("cut");
    // One missing byte at the end is enough to make the level file unreadable.
    fs::resize_file(root / "levels/cut_bytes", fs::file_size(root / "levels/cut_bytes") - 1);
    Write("levels/missing_file.txt", "missing_file\nlevels/missing_file");
    WriteLevel("fine");

    EXPECT_EQ(FirstCatalogueLevel(), std::optional<std::string>("fine"));
    // Checked before Run, so these messages come from FirstCatalogueLevel alone.
    const std::pair<LogLevel, std::string> said[] = {
        {LogLevel::Error, "[App] Cannot open levels/gone.txt: cannot read the level descriptor "
                          "levels/gone.txt (no such file, and no such resource in the resources at " +
                              root.string() + ")"},
        {LogLevel::Warning, "[App] Picture 1 of the catalogue (levels/gone.txt) cannot be opened"},
        {LogLevel::Error, "the level descriptor levels/one_line.txt in the resources at " + root.string() +
                              " has no second line"},
        {LogLevel::Error, "level \"cut\" (levels/cut.txt): the level file levels/cut_bytes does not parse: "},
        {LogLevel::Error, "level \"missing_file\" (levels/missing_file.txt): its level file "
                          "levels/missing_file_bytes is missing from the resources at " +
                              root.string()},
        {LogLevel::Warning, "[App] Picture 4 of the catalogue (levels/missing_file.txt) cannot be opened"},
    };
    for (const auto& [level, text] : said)
        EXPECT_TRUE(Said(level, text)) << text;
    // No message leaves the level or the file out.
    EXPECT_FALSE(Said(LogLevel::Error, "Cannot open :"));
    // An empty name would leave such a gap in the text.
    EXPECT_FALSE(Said(LogLevel::Error, "for  "));

    EXPECT_EQ(Run(), 0) << "the game starts on the picture that opens";
}

TEST_F(Startup, TheGalleryIsShownOnlyWhenAskedFor) {
    // The font is present, so the status 1 below comes from the catalogue and not from a missing
    // font.
    CopyFont("Quicksand-Bold.ttf");
    struct Case {
        const char* what;
        std::function<void()> prepare;
    } cases[] = {
        {"no catalogue", [] {}},
        {"a damaged catalogue", [&] { Write("catalogue.json", "{ not json"); }},
        {"no picture opens",
         [&] {
             WriteCatalogue({"gone", "cut"});
             WriteLevel("cut");
             fs::resize_file(root / "levels/cut_bytes", 3);
         }},
    };
    for (const Case& c : cases) {
        // Each case starts without a catalogue; the first one leaves it that way.
        fs::remove(root / "catalogue.json");
        c.prepare();
        // After the loop the log holds only the last case, whose two ids give the "2 pictures" in
        // the message.
        log.Clear();
        EXPECT_EQ(Run(), 1) << c.what << ": an error, not the gallery with status 0";
    }
    EXPECT_TRUE(Said(LogLevel::Error, "[App] None of the 2 pictures of the catalogue catalogue.json can be "
                                      "opened."));
    // The resources are still the broken ones of the last case, yet the gallery starts.
    EXPECT_EQ(Run({"--scene", "ui-gallery"}), 0) << "asked for";
}

TEST_F(Startup, AMissingFontFallsBackAndNoFontAtAllStopsTheGame) {
    WriteCatalogue({"fine"});
    WriteLevel("fine");
    CopyFont("Quicksand-Regular.ttf"); // the bold UI font is missing
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(Said(LogLevel::Warning, "[Font] No such font resource: fonts/Quicksand-Bold.ttf; "
                                        "fonts/Quicksand-Regular.ttf is used instead."));
    // The catalogue and its level stay sound, so the missing font is the one reason left to stop.
    fs::remove(root / "fonts/Quicksand-Regular.ttf");
    log.Clear();
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(
        Said(LogLevel::Error, "[App] No font of the resources at " + root.string() + " can be opened"));
}
