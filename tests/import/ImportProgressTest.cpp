// Preparing an import on its own: the progress it reports moves forward to the end, a stop at any
// point ends it with nothing made and nothing written, and the worker the game runs it on gives
// the same result from its own thread.
#include "ImportFiles.h"

#include "authoring/PhotoQuantizer.h"
#include "common/Log.h"
#include "import/ImportWorker.h"
#include "import/PictureImporter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace Cobaltine::Tintwork;

struct ProgressFixture : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tw_import_progress_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        Cobaltine::Worker::WaitForAllStopped(30);
        fs::remove_all(dir);
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path.string();
    }
    // Every file under the folder, the pictures written by the test included.
    size_t FileCount() const {
        size_t n = 0;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            n += e.is_regular_file();
        return n;
    }
};

TEST_F(ProgressFixture, ProgressMovesForwardFromTheStartToTheEndThroughTheCompilersStages) {
    struct Case {
        const char* name;
        std::vector<uint8_t> (*bytes)();
        size_t minReports; // at least one report a region, plus the stages
    } cases[] = {
        {"art.png", &ImportTest::OutlinedPng, 8},
        {"photo.png", &ImportTest::PhotoPng, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> reports;
        ImportSettings settings;
        settings.size = 400;
        const PrepareOutcome outcome =
            PictureImporter::Prepare(Write(c.name, c.bytes()), settings, [&](float f) {
                reports.push_back(f);
                return true;
            });
        ASSERT_TRUE(outcome.picture) << outcome.error;
        EXPECT_FALSE(outcome.stopped);
        ASSERT_GE(reports.size(), c.minReports);
        EXPECT_FLOAT_EQ(reports.front(), 0);
        EXPECT_FLOAT_EQ(reports.back(), 1);
        for (size_t i = 1; i < reports.size(); ++i)
            ASSERT_LE(reports[i - 1], reports[i]) << "report " << i;
        // The bar moves in many small steps, not in one jump at the end.
        float largestStep = 0;
        for (size_t i = 1; i < reports.size(); ++i)
            largestStep = std::max(largestStep, reports[i] - reports[i - 1]);
        EXPECT_LT(largestStep, 0.5f);
    }
}

TEST_F(ProgressFixture, APhotoComesWithAPreviewOfItsColoursAndArtWithout) {
    ImportSettings settings;
    settings.size = 320;
    settings.mode = ImportMode::Photo;
    settings.photoColors = 12;
    const PrepareOutcome photo = PictureImporter::Prepare(Write("p.jpg", ImportTest::PhotoJpeg()), settings);
    ASSERT_TRUE(photo.picture) << photo.error;
    const Engine::Image& preview = photo.picture->preview;
    EXPECT_EQ(preview.Width(), photo.picture->level.imageWidth);
    EXPECT_EQ(preview.Height(), photo.picture->level.imageHeight);
    // Only the palette's colours and the outline: at most 12 + 1 distinct colours.
    EXPECT_LE(Authoring::PhotoQuantizer::CountColors(preview, 64), 13u);
    EXPECT_EQ(photo.picture->entry.mode, "photo");
    EXPECT_TRUE(photo.picture->entry.id.empty()); // given only when kept

    settings.mode = ImportMode::Auto;
    const PrepareOutcome art = PictureImporter::Prepare(Write("a.png", ImportTest::OutlinedPng()), settings);
    ASSERT_TRUE(art.picture) << art.error;
    EXPECT_EQ(art.picture->entry.mode, "art");
    EXPECT_TRUE(art.picture->preview.Empty());
    EXPECT_EQ(FileCount(), 2u); // the two pictures: preparing writes nothing
}

TEST_F(ProgressFixture, AStopAtAnyPointEndsTheWorkWithNothingMadeOrWritten) {
    const std::string path = Write("photo.png", ImportTest::PhotoPng());
    ImportSettings settings;
    settings.size = 400;
    size_t total = 0;
    ASSERT_TRUE(PictureImporter::Prepare(path, settings, [&](float) { return ++total, true; }).picture);
    // The first report (before reading), one in the quantiser, one among the regions, the last.
    for (size_t stopAt : {size_t(1), size_t(5), total / 2, total - 1, total}) {
        SCOPED_TRACE(stopAt);
        size_t calls = 0;
        Cobaltine::LogCapture quiet;
        const PrepareOutcome outcome =
            PictureImporter::Prepare(path, settings, [&](float) { return ++calls < stopAt; });
        EXPECT_TRUE(outcome.stopped);
        EXPECT_FALSE(outcome.picture);
        EXPECT_EQ(calls, stopAt); // nothing asked again once told to stop
        EXPECT_EQ(FileCount(), 1u);
        EXPECT_FALSE(quiet.Contains(Cobaltine::LogLevel::Error, "[LevelCompiler]"));
    }
}

TEST_F(ProgressFixture, KeepingAPreparedPictureAddsItToTheStoreUnderAFreshId) {
    ImportedLevels store(dir.string());
    ImportSettings settings;
    settings.size = 320;
    const std::string path = Write("Sunny Day.png", ImportTest::OutlinedPng());
    PrepareOutcome first = PictureImporter::Prepare(path, settings);
    PrepareOutcome second = PictureImporter::Prepare(path, settings);
    ASSERT_TRUE(first.picture && second.picture);
    const ImportOutcome a = PictureImporter::Keep(std::move(*first.picture), store);
    const ImportOutcome b = PictureImporter::Keep(std::move(*second.picture), store);
    ASSERT_TRUE(a.level && b.level);
    EXPECT_EQ(a.level->id, "my-sunny-day");
    EXPECT_EQ(b.level->id, "my-sunny-day-2");
    EXPECT_EQ(a.level->name, "Sunny Day");
    EXPECT_GT(a.level->importedAt, 0);
    EXPECT_TRUE(fs::exists(store.LevelFilePath(a.level->id)));
    EXPECT_EQ(store.Levels().size(), 2u);
}

// Waits (at most a generous minute, for sanitiser builds) for a condition the worker's thread brings.
template <class F> bool WaitUntil(F condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST_F(ProgressFixture, TheWorkerPreparesOnItsOwnThreadAndAStopEndsItPartWay) {
    ImportSettings settings;
    settings.size = 400;
    auto done =
        Cobaltine::Worker::Create<ImportWorker>(Write("art.png", ImportTest::OutlinedPng()), settings);
    done->StartWorker();
    ASSERT_TRUE(WaitUntil([&] { return done->Stopped(); }));
    ASSERT_TRUE(done->Outcome().picture) << done->Outcome().error;
    EXPECT_FALSE(done->Cancelled());
    EXPECT_FLOAT_EQ(done->Progress(), 1);

    // A photo at the full level size takes long enough to be stopped on its way.
    settings.size = 1024;
    auto stopped =
        Cobaltine::Worker::Create<ImportWorker>(Write("photo.png", ImportTest::PhotoPng()), settings);
    stopped->StartWorker();
    ASSERT_TRUE(WaitUntil([&] { return stopped->Progress() > 0.1f || stopped->Stopped(); }));
    stopped->Stop();
    ASSERT_TRUE(WaitUntil([&] { return stopped->Stopped(); }));
    EXPECT_TRUE(stopped->Cancelled());
    EXPECT_FALSE(stopped->Outcome().picture);
    EXPECT_LT(stopped->Progress(), 1);
    EXPECT_EQ(FileCount(), 2u);

    // Stopped before it ran: nothing made, and no refusal either.
    auto never =
        Cobaltine::Worker::Create<ImportWorker>(Write("never.png", ImportTest::OutlinedPng()), settings);
    never->Stop();
    never->StartWorker();
    ASSERT_TRUE(WaitUntil([&] { return never->Stopped(); }));
    EXPECT_TRUE(never->Cancelled());
    EXPECT_TRUE(never->Outcome().error.empty());
}

} // namespace
