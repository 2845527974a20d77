// The importer and the store of imported levels: our own art in the forms people find it becomes
// a level in the data folder; broken and hostile files are refused and change nothing.
#include "ImportFiles.h"

#include "common/Log.h"
#include "engine/SharedModule.h"
#include "import/PictureImporter.h"
#include "levels/LevelChecks.h"
#include "levels/LevelFileParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Cobaltine::Tintwork::ImportedLevels;
using Cobaltine::Tintwork::ImportMode;
using Cobaltine::Tintwork::ImportSettings;
using Cobaltine::Tintwork::PictureImporter;

// Runs the importer inside the test process against a store in a temporary folder, and checks the
// returned outcome, the store's list in memory and the files on disk against each other. Source
// pictures go to inbox, beside the folder the store writes to. Snapshot takes in the whole tree,
// inputs included, so a test must write its input before taking the first snapshot. Parse reads
// level files back from disk, which checks what was saved and not just what the importer reported.
struct ImportFixture : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tw_import_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Every file under the data folder with its contents.
    std::map<std::string, std::string> Snapshot() const {
        // A map sorts by path, so two snapshots compare equal whatever order the directory
        // iterator yields.
        std::map<std::string, std::string> out;
        // Folders are recorded as well, so an empty folder left behind by a refused import also
        // counts as a change.
        for (const auto& e : fs::recursive_directory_iterator(dir))
            out[e.path().lexically_relative(dir).string()] = e.is_regular_file() ? Read(e.path()) : "<dir>";
        return out;
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path path = dir / "inbox" / name;
        // Creating a folder that already exists is no error, so every call may do this.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path.string();
    }
    // The span borrows the caller's string without copying it; a temporary from Read lives until
    // the end of the calling statement, which covers the parse.
    static Cobaltine::Tintwork::LevelFileParseResult Parse(const std::string& bytes) {
        return Cobaltine::Tintwork::LevelFileParser::Parse(
            std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
};

// The picture is given as a function, so it is built only when its case runs. The mode is the one
// the importer is expected to report, and transparent says whether the level must have regions
// without a colour.
struct GoodCase {
    const char* name;
    std::vector<uint8_t> (*bytes)();
    const char* mode;
    bool transparent;
};

TEST_F(ImportFixture, ArtAndPhotosInEveryFormBecomeSoundLevelsInTheDataFolder) {
    // The settings below leave the mode at its default, so the mode column checks how the importer
    // itself tells art from photos.
    const GoodCase cases[] = {
        {"outlined.png", &ImportTest::OutlinedPng, "art", false},
        {"Clip Art (flat).svg", &ImportTest::FlatSvg, "art", false},
        {"on-transparency.png", &ImportTest::TransparentPng, "art", true},
        {"holiday.png", &ImportTest::PhotoPng, "photo", false},
        {"holiday.jpg", &ImportTest::PhotoJpeg, "photo", false},
    };
    // One store serves all the cases, so the list grows by one with each and holds all five at the
    // end.
    ImportedLevels store(dir.string());
    ImportSettings settings;
    settings.size = 480;
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = PictureImporter::ImportFile(Write(c.name, c.bytes()), store, settings);
        ASSERT_TRUE(outcome.level) << outcome.error;
        EXPECT_EQ(outcome.level->mode, c.mode);
        // The name keeps the file's stem as written, "Clip Art (flat)", while the id is a reduced
        // form of it.
        EXPECT_EQ(outcome.level->name, fs::path(c.name).stem().string());
        // Only the prefix is checked, because holiday.png and holiday.jpg share a stem and so
        // cannot both get the plain id.
        EXPECT_EQ(outcome.level->id.rfind("my-", 0), 0u) << outcome.level->id;
        // A descriptor is two lines with no newline at the end: the id, then the level's path
        // relative to the store's folder, such as "my-holiday" and "levels/my-holiday".
        EXPECT_EQ(Read(store.DescriptorPath(outcome.level->id)),
                  outcome.level->id + "\nlevels/" + outcome.level->id);
        auto parsed = Parse(Read(store.LevelFilePath(outcome.level->id)));
        // This has to stop the test on failure, since the lines below dereference the parsed data.
        ASSERT_TRUE(parsed.Ok()) << parsed.error;
        EXPECT_TRUE(Cobaltine::Tintwork::LevelChecks::Run(*parsed.data).Sound());
        EXPECT_EQ(int(parsed.data->regions.size()), outcome.level->regions);
        EXPECT_GE(parsed.data->colors.size(), 2u);
        // The colour count is an upper limit for photos: a picture may end up with fewer.
        if (std::string(c.mode) == "photo") {
            EXPECT_LE(parsed.data->colors.size(), size_t(PictureImporter::DefaultPhotoColors));
        }
        // A negative colour index marks a region that is not to be coloured. The disc and box on
        // nothing must give at least one, the other pictures none.
        bool anyTransparent = false;
        for (const auto& region : parsed.data->regions)
            anyTransparent = anyTransparent || region.colorIndex < 0;
        EXPECT_EQ(anyTransparent, c.transparent);
    }
    EXPECT_EQ(store.Levels().size(), std::size(cases));
    // The second import is at index 1, so the list keeps the order of import. Spaces and brackets
    // in "Clip Art (flat)" become single dashes, with none left at the end.
    EXPECT_EQ(store.Levels()[1].id, "my-clip-art-flat");
    // Nothing lands outside <data>/imported (and the inbox the test wrote).
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_TRUE(e.path().filename() == "imported" || e.path().filename() == "inbox") << e.path();
}

TEST_F(ImportFixture, PhotoModeCanBeAskedForWithTheColourCount) {
    ImportedLevels store(dir.string());
    ImportSettings settings;
    settings.size = 400;
    settings.mode = ImportMode::Photo;
    settings.photoColors = 12;
    const auto outcome = PictureImporter::ImportFile(Write("p.png", ImportTest::PhotoPng()), store, settings);
    ASSERT_TRUE(outcome.level) << outcome.error;
    EXPECT_EQ(outcome.level->mode, "photo");
    // The entry records the number asked for exactly, while the colours really used may be fewer.
    EXPECT_EQ(outcome.level->photoColors, 12);
    EXPECT_LE(outcome.level->colors, 12);
}

// The message is a fragment that must occur somewhere in the error, not the whole text.
struct BadCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
};

TEST_F(ImportFixture, BrokenAndHostileFilesAreRefusedWithAClearMessageAndNothingChanges) {
    ImportedLevels store(dir.string());
    ImportSettings settings;
    settings.size = 320;
    // A level is imported first, so that "nothing changes" also covers an existing list and its
    // files, not just an empty store.
    ASSERT_TRUE(
        PictureImporter::ImportFile(Write("first.png", ImportTest::OutlinedPng()), store, settings).level);
    const BadCase cases[] = {
        {"truncated.png", ImportTest::TruncatedPng(), "cannot read the PNG picture"},
        {"huge.png", ImportTest::HugeHeaderPng(), "the picture is 100000 x 100000 pixels; at most"},
        {"huge.jpg", ImportTest::HugeHeaderJpeg(), "the picture is 65000 x 65000 pixels; at most"},
        {"truncated.jpg", ImportTest::TruncatedJpeg(), "JPEG picture"},
        {"notes.png", ImportTest::Bytes("these are my notes, not a picture"), "this file is not a picture"},
        {"empty.png", {}, "the file is empty"},
        {"outside.svg",
         ImportTest::Bytes(
             "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
             "width=\"10\" height=\"10\"><image xlink:href=\"/etc/passwd\" width=\"10\" "
             "height=\"10\"/></svg>"),
         "refer"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.name, c.bytes);
        // Taken after Write, otherwise the input file itself would show up as a change.
        const auto before = Snapshot();
        Cobaltine::LogCapture quiet;
        const auto outcome = PictureImporter::ImportFile(path, store, settings);
        EXPECT_FALSE(outcome.level);
        EXPECT_NE(outcome.error.find(c.message), std::string::npos) << outcome.error;
        EXPECT_EQ(Snapshot(), before);
        // The snapshot sees only the disk; this checks that the list in memory did not grow
        // either.
        EXPECT_EQ(store.Levels().size(), 1u);
    }
    const auto missing = PictureImporter::ImportFile((dir / "no-such.png").string(), store, settings);
    EXPECT_NE(missing.error.find("there is no file"), std::string::npos) << missing.error;
}

TEST_F(ImportFixture, WithoutTheImportModuleAnImportIsRefusedWithALoggedErrorAndNothingChanges) {
    ImportedLevels store(dir.string());
    ImportSettings settings;
    settings.size = 320;
    const std::string path = Write("cat.png", ImportTest::OutlinedPng());
    const fs::path noModules = dir / "no-modules";
    // The folder must exist before the snapshot below, or it would count as a difference.
    fs::create_directories(noModules);
    // The search folders are set by a static call and not through the fixture, so they must be put
    // back before the test ends. Only EXPECT checks stand in between, so a failed one does not
    // skip the reset.
    Engine::SharedModule::SetSearchDirs({noModules.string()});
    {
        const auto before = Snapshot();
        Cobaltine::LogCapture log;
        const auto outcome = PictureImporter::ImportFile(path, store, settings);
        EXPECT_FALSE(outcome.level);
        EXPECT_NE(
            outcome.error.find("pictures cannot be imported: The module libtw_import_module.so is missing"),
            std::string::npos)
            << outcome.error;
        EXPECT_TRUE(log.Contains(Cobaltine::LogLevel::Error,
                                 "[Module] The module libtw_import_module.so is missing (looked in " +
                                     noModules.string() + ")"));
        EXPECT_EQ(Snapshot(), before);
        EXPECT_TRUE(store.Levels().empty());
    }
    // Found again, the same file imports.
    Engine::SharedModule::SetSearchDirs({});
    // The same path now works, so the earlier failure to find the module was not remembered.
    const auto outcome = PictureImporter::ImportFile(path, store, settings);
    ASSERT_TRUE(outcome.level) << outcome.error;
    EXPECT_EQ(store.Levels().size(), 1u);
}

TEST_F(ImportFixture, ImportedLevelsSurviveARestartAndCanBeDeleted) {
    std::string firstId, secondId;
    {
        // The inner scope destroys this store before the next one is opened, so what the later
        // store knows can only come from disk.
        ImportedLevels store(dir.string());
        std::string error;
        // No list has been written yet: loading succeeds and gives no levels.
        ASSERT_TRUE(store.Load(error)) << error;
        EXPECT_TRUE(store.Levels().empty());
        ImportSettings settings;
        settings.size = 320;
        const std::string path = Write("cat.png", ImportTest::OutlinedPng());
        auto first = PictureImporter::ImportFile(path, store, settings);
        // The same file again is not taken for a duplicate: it becomes a second level, with "-2"
        // added to the id.
        auto second = PictureImporter::ImportFile(path, store, settings);
        ASSERT_TRUE(first.level && second.level);
        firstId = first.level->id;
        secondId = second.level->id;
    }
    EXPECT_EQ(firstId, "my-cat");
    EXPECT_EQ(secondId, "my-cat-2");
    ImportedLevels reopened(dir.string());
    std::string error;
    ASSERT_TRUE(reopened.Load(error)) << error;
    ASSERT_EQ(reopened.Levels().size(), 2u);
    EXPECT_EQ(reopened.Levels()[0].id, firstId);
    EXPECT_EQ(reopened.Levels()[0].name, "cat");
    EXPECT_EQ(reopened.Levels()[0].mode, "art");
    EXPECT_GT(reopened.Levels()[0].regions, 0);

    ASSERT_TRUE(reopened.Remove(firstId, error)) << error;
    EXPECT_FALSE(fs::exists(reopened.LevelFilePath(firstId)));
    EXPECT_FALSE(fs::exists(reopened.DescriptorPath(firstId)));
    EXPECT_TRUE(fs::exists(reopened.LevelFilePath(secondId)));
    // The id is no longer listed, so a second removal reports failure.
    EXPECT_FALSE(reopened.Remove(firstId, error));
    // A third store reads the list afresh, which shows that the removal was saved and not only
    // made in memory.
    ImportedLevels again(dir.string());
    ASSERT_TRUE(again.Load(error)) << error;
    ASSERT_EQ(again.Levels().size(), 1u);
    EXPECT_EQ(again.Levels()[0].id, secondId);
}

TEST_F(ImportFixture, ADamagedListIsLeftAsItIsAndEntriesWithoutTheirFileAreSkipped) {
    const fs::path index = dir / ImportedLevels::FolderName / ImportedLevels::IndexName;
    fs::create_directories(index.parent_path());
    // The JSON breaks off inside its first entry. The temporary stream closes with the statement,
    // so Load sees the text complete.
    std::ofstream(index) << "{\"levels\": [ {\"id\": \"my-x\"";
    ImportedLevels store(dir.string());
    std::string error;
    EXPECT_FALSE(store.Load(error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    // A failed Load must not write an empty list over the damaged one.
    EXPECT_EQ(Read(index), "{\"levels\": [ {\"id\": \"my-x\"");

    // A listed level whose file is gone, and an id that would climb out of the folder.
    std::ofstream(index) << R"({"version": 1, "levels": [{"id": "my-gone"}, {"id": "../../etc/passwd"}]})";
    // Entries that cannot be used are dropped one by one and do not make Load fail, unlike text
    // that cannot be parsed.
    EXPECT_TRUE(store.Load(error)) << error;
    EXPECT_TRUE(store.Levels().empty());
}

} // namespace
