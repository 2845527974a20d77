/*
 * Replays the order in which a level's regions were coloured and checks the result as GIF bytes,
 * as PNG files and as the output of a background worker. A plan turns the order into frames, a
 * region map tells which region lies under each pixel, and the export combines both with the
 * level's colours. The tests decode what was written and compare pixels with colours worked out
 * from the same order. The level grid and a scratch folder come from the fixture, which makes the
 * folder before a test and removes it afterwards. Cancelled and refused exports are checked for
 * their message and for what they leave behind.
 */
#include "timelapse/TimeLapseExport.h"
#include "engine/Storage.h"
#include "engine/gfx/Texture.h"
#include "engine/sdl/HeadlessApp.h"
#include "levels/LevelData.h"
#include "levels/LevelSaveData.h"
#include "share/ScreenshotManager.h"
#include "timelapse/RegionPixelMap.h"
#include "timelapse/TimeLapseExportWorker.h"
#include "timelapse/TimeLapseFixture.h"
#include "timelapse/TimeLapseFrames.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace TimeLapseTest;
namespace fs = std::filesystem;

namespace {
// A 4 x 3 grid of 60-pixel cells drawn at half size; the order is a scramble of its 12 regions.
constexpr int Cols = 4, Rows = 3, Cell = 60;
// Turns the 240 x 180 picture into a 120 x 90 frame, so a 60-pixel cell covers 30 frame pixels.
constexpr float Scale = 0.5f;
// Holds each id from 0 to 11 once, so the last frame has no white region left. Region 7 is
// coloured first and region 6 last.
const std::vector<int32_t> Order{7, 2, 11, 0, 5, 9, 1, 4, 10, 3, 8, 6};

// The tests share one grid in which a region's id is also its index into the colour table;
// Expected depends on that.
struct TimeLapseScene : ::testing::Test {
    static constexpr int W = int(Cols * Cell * Scale), H = int(Rows * Cell * Scale);
    Engine::HeadlessApp app{W, H};
    LevelFileData file = GridLevel(Cols, Rows, Cell);
    std::string dir;

    void SetUp() override {
        ASSERT_TRUE(app.Ok());
        // The process id keeps test processes running at the same time apart. Tests within one
        // process get the same path, so TearDown has to empty it for the next one.
        dir = (fs::temp_directory_path() / ("tw-timelapse-" + std::to_string(::getpid()))).string();
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that can't be removed does
        // not fail the test.
        fs::remove_all(dir, ec);
    }
    // ASSERT_TRUE can't be used in a function that returns a value, so a failed render is recorded
    // with EXPECT_TRUE and a 1 x 1 map of outline stands in for the result.
    RegionPixelMap Map() {
        std::string error;
        auto map = RegionPixelMap::Render(file, W, H, error);
        EXPECT_TRUE(map) << error;
        return map ? std::move(*map) : RegionPixelMap(1, 1, {RegionPixelMap::Outline}, 0);
    }
    // Region i's colour, or white when it is not among the first `shown` of the order.
    Engine::Rgba8 Expected(int region, size_t shown) const {
        // Looks through the first `shown` entries of the order: with shown = 2 only regions 7 and
        // 2 have their colour. `shown` must not exceed the 12 entries, since the index is not
        // checked.
        for (size_t k = 0; k < shown; ++k)
            if (Order[k] == region)
                return Bytes(file.colors[size_t(region)]);
        return {255, 255, 255, 255};
    }
    // Samples the centre pixel of each cell, away from the outlines, plus one outline pixel at
    // (30, 15). It does not compare whole pictures.
    void ExpectShows(const Engine::Image& image, size_t shown, const std::string& what) const {
        for (int i = 0; i < Cols * Rows; ++i) {
            int x = 0, y = 0;
            CellCentre(i, Cols, Cell, Scale, x, y);
            EXPECT_EQ(image.GetPixel(x, y), Expected(i, shown))
                << what << ", region " << i << " after " << shown;
        }
        // The outline between the first two cells stays black.
        EXPECT_EQ(image.GetPixel(int(Cell * Scale), int(Cell * Scale / 2)), (Engine::Rgba8{0, 0, 0, 255}))
            << what;
    }
};
} // namespace

TEST_F(TimeLapseScene, TheRegionMapHoldsTheRegionUnderEachPixel) {
    const RegionPixelMap map = Map();
    // The size is asserted first because the fallback map of a failed render is 1 x 1, and the
    // lookups below would fall outside it.
    ASSERT_EQ(map.Width(), W);
    ASSERT_EQ(map.Height(), H);
    for (int i = 0; i < Cols * Rows; ++i) {
        int x = 0, y = 0;
        CellCentre(i, Cols, Cell, Scale, x, y);
        EXPECT_EQ(map.At(x, y), i);
        // The region's pixels: its rectangle of 52 picture pixels, 26 at half size, give or take the
        // rasteriser's edge rule.
        EXPECT_NEAR(map.Bounds(i).Width(), 26, 1) << i;
        EXPECT_NEAR(map.Bounds(i).Height(), 26, 1) << i;
    }
    EXPECT_EQ(map.At(0, 0), RegionPixelMap::Outline);
    // x = 30 is where the first cell ends and the second begins, so the pixel belongs to neither
    // region.
    EXPECT_EQ(map.At(int(Cell * Scale), 5), RegionPixelMap::Outline);
}

TEST_F(TimeLapseScene, TheGifReplaysTheColouringOrderFrameByFrame) {
    const RegionPixelMap map = Map();
    const TimeLapsePlan plan(Order);
    std::vector<uint8_t> bytes;
    std::string error;
    int frames = 0;
    ASSERT_TRUE(TimeLapseExport::EncodeGif(file, map, plan, bytes, error, &frames)) << error;
    auto gif = Decode(bytes, error);
    ASSERT_TRUE(gif) << error;
    EXPECT_EQ(gif->width, W);
    EXPECT_EQ(gif->height, H);
    EXPECT_TRUE(gif->loops);
    // Has to stop the test on a mismatch, because the loop below indexes the decoded frames and
    // delays by the plan's frame numbers.
    ASSERT_EQ(int(gif->shown.size()), plan.FrameCount());
    EXPECT_EQ(frames, plan.FrameCount());
    EXPECT_EQ(plan.FrameCount(), 13); // the uncoloured picture and one region a frame
    for (int f = 0; f < plan.FrameCount(); ++f) {
        // The count of regions shown comes from the plan: none at frame 0, all 12 at frame 12.
        ExpectShows(gif->shown[size_t(f)], plan.ShownAfterStep(f), "frame " + std::to_string(f));
        EXPECT_EQ(gif->delays[size_t(f)], plan.FrameCentis(f)) << f;
    }
    EXPECT_EQ(gif->delays.back(), TimeLapsePlan::HoldCentis);
}

TEST_F(TimeLapseScene, TheLastFrameIsTheFinishedPictureAsTheGameCapturesIt) {
    auto level = std::make_unique<LevelData>("levels/grid.txt");
    level->SetDescriptorText("grid\nlevels/grid");
    level->SetLevelFileData(std::make_unique<LevelFileData>(file));
    // The colouring is put into the save data, from which both the capture and the plan below take
    // it; the constant order is not handed to the export directly.
    for (int32_t id : Order)
        level->LevelSaveData()->coloredRegions.Add(id);
    // The picture is twice the frame, so the capture draws it at half size, as the export does.
    ScreenshotManager& capture = ScreenshotManager::Build(app.GetScene());
    ASSERT_TRUE(app.Step());
    std::unique_ptr<Engine::Texture> finished;
    // The texture is handed over through the callback, which writes to a local by reference, so it
    // is examined only after one more step of the app.
    ASSERT_TRUE(capture.GetShareableTexture(
        level.get(), [&](std::unique_ptr<Engine::Texture> t) { finished = std::move(t); }));
    app.Step();
    ASSERT_TRUE(finished);
    ASSERT_EQ(finished->Width(), W);
    ASSERT_EQ(finished->Height(), H);

    const TimeLapsePlan plan(TimeLapsePlan::ColoringOrder(file, *level->LevelSaveData()));
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(TimeLapseExport::EncodeGif(file, Map(), plan, bytes, error)) << error;
    auto gif = Decode(bytes, error);
    ASSERT_TRUE(gif) << error;
    const Engine::Image& last = gif->shown.back();
    // Counts mismatches over all 10,800 pixels so that a failure gives one number instead of a
    // message per pixel.
    int different = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            Engine::Rgba8 a = last.GetPixel(x, y), b = finished->Pixels().GetPixel(x, y);
            // The comparison includes alpha, so the capture's is set to opaque and only the
            // colours decide.
            b.a = 255;
            different += a == b ? 0 : 1;
        }
    EXPECT_EQ(different, 0) << "pixels of the last frame that differ from the capture";
}

TEST_F(TimeLapseScene, ThePngSequenceHoldsEveryFrameAndNothingElse) {
    const TimeLapsePlan plan(Order);
    // Frames of an earlier, longer export and a file of the player's own.
    std::ofstream(dir + "/frame-0099.png") << "old";
    // The export must delete the stale frame 99, which lies beyond its own 13 frames, yet leave a
    // file that is not named like a frame.
    std::ofstream(dir + "/notes.txt") << "mine";
    std::string error;
    auto result = TimeLapseExport::WriteFrames(file, plan, W, H, dir, error);
    ASSERT_TRUE(result) << error;
    EXPECT_EQ(result->frames, 13);
    EXPECT_EQ(result->width, W);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // A directory iterator gives names in no fixed order. Sorted, the zero-padded frame names
    // follow their numbers and come before notes.txt.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    for (int f = 0; f < 13; ++f)
        expected.push_back(TimeLapseExport::FrameName(f));
    expected.push_back("notes.txt");
    EXPECT_EQ(names, expected);
    EXPECT_EQ(TimeLapseExport::FrameName(7), "frame-0007.png");
    for (int f = 0; f < 13; ++f) {
        auto image = Engine::Image::LoadPng(dir + "/" + TimeLapseExport::FrameName(f), &error);
        ASSERT_TRUE(image) << error;
        ExpectShows(*image, plan.ShownAfterStep(f), "png frame " + std::to_string(f));
    }
}

TEST_F(TimeLapseScene, ManyRegionsMakeABoundedNumberOfFrames) {
    // 25 columns and 20 rows of 20-pixel cells make a 500 x 400 picture, which is rendered below
    // at full size.
    file = GridLevel(25, 20, 20, 3, 24); // 500 regions in 24 colours
    std::vector<int32_t> order;
    // Colours the grid backwards, so the first regions to appear are the last ones in the bottom
    // row.
    for (int i = 499; i >= 0; --i)
        order.push_back(i);
    const TimeLapsePlan plan(order);
    std::string error;
    auto map = RegionPixelMap::Render(file, 500, 400, error);
    ASSERT_TRUE(map) << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(TimeLapseExport::EncodeGif(file, *map, plan, bytes, error)) << error;
    auto gif = Decode(bytes, error);
    ASSERT_TRUE(gif) << error;
    // With 500 regions the plan puts five in a frame: 100 frames of colouring and the uncoloured
    // one before them.
    EXPECT_EQ(gif->shown.size(), 101u);
    // After frame 1 the last five regions of the grid (coloured first) show, the one before does not.
    const auto at = [&](int region) {
        // Region 495 is in column 20 of row 19, so its centre is (410, 390).
        return gif->shown[1].GetPixel((region % 25) * 20 + 10, (region / 25) * 20 + 10);
    };
    // Regions share colours here, so the table is indexed by the id modulo 24: region 495 has
    // colour 15. Expected can't be used, as it takes the id itself as the index.
    for (int r = 495; r < 500; ++r)
        EXPECT_EQ(at(r), Bytes(file.colors[size_t(r % 24)])) << r;
    // Region 494 is sixth in the order and so waits for frame 2.
    EXPECT_EQ(at(494), (Engine::Rgba8{255, 255, 255, 255}));
}

TEST_F(TimeLapseScene, AWorkerWritesTheExportOffTheMainThread) {
    // The worker gets shared ownership of a constant copy, separate from the fixture's own level.
    const auto shared = std::make_shared<const LevelFileData>(file);
    // The frame export makes its own folder, while the GIF export does not make a missing parent;
    // the third case relies on that to fail.
    struct Case {
        TimeLapseExportWorker::Kind kind;
        std::string path;
    } cases[] = {{TimeLapseExportWorker::Kind::Gif, dir + "/t.gif"},
                 {TimeLapseExportWorker::Kind::Frames, dir + "/frames"},
                 {TimeLapseExportWorker::Kind::Gif, dir + "/missing/t.gif"}};
    for (const Case& c : cases) {
        // The map is rendered here, on the test's thread, before the worker starts.
        auto worker =
            Worker::Create<TimeLapseExportWorker>(c.kind, shared, Map(), TimeLapsePlan(Order), c.path);
        worker->StartWorker();
        // Polls for at least 10 seconds (2000 waits of 5 ms) before giving up, so a worker that
        // hangs fails the test instead of blocking it.
        for (int i = 0; i < 2000 && !worker->Stopped(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(worker->Stopped()) << c.path;
        // A file that can't be written is reported through Failure, so Error stays empty even in
        // the third case. The message after << is evaluated only when the check fails, so the null
        // pointer is not dereferenced.
        EXPECT_FALSE(worker->Error()) << *worker->Error();
        if (c.path.find("missing") != std::string::npos) {
            EXPECT_FALSE(worker->Outcome());
            EXPECT_EQ(worker->Failure(), "cannot write " + c.path);
            continue;
        }
        ASSERT_TRUE(worker->Outcome()) << worker->Failure();
        EXPECT_EQ(worker->Outcome()->path, c.path);
        EXPECT_EQ(worker->Outcome()->frames, 13);
        // Frame 12 is the last of the 13, so its presence shows that the sequence was written to
        // its end.
        EXPECT_TRUE(fs::exists(c.kind == TimeLapseExportWorker::Kind::Gif
                                   ? c.path
                                   : c.path + "/" + TimeLapseExport::FrameName(12)));
    }
}

TEST_F(TimeLapseScene, ACancelStopsTheGifBeforeItsNextFrameAndLeavesNoBytes) {
    const RegionPixelMap map = Map();
    const TimeLapsePlan plan(Order);
    // Cancelled before the first frame, after a few, and before the last one.
    for (const int framesAllowed : {0, 4, plan.FrameCount() - 1}) {
        SCOPED_TRACE(framesAllowed);
        int asked = 0;
        std::vector<uint8_t> bytes{1, 2, 3}; // whatever was in it goes
        std::string error;
        // The check counts its own calls: with 4 frames allowed it answers no four times and yes
        // on the fifth, which leaves asked at 5.
        const bool done = TimeLapseExport::EncodeGif(file, map, plan, bytes, error, nullptr,
                                                     [&] { return asked++ >= framesAllowed; });
        EXPECT_FALSE(done);
        EXPECT_EQ(error, TimeLapseExport::CancelledText);
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(asked, framesAllowed + 1) << "asked once a frame until the answer is yes";
    }
    // A check that never says yes changes nothing.
    std::vector<uint8_t> plain, checked;
    std::string error;
    ASSERT_TRUE(TimeLapseExport::EncodeGif(file, map, plan, plain, error));
    ASSERT_TRUE(TimeLapseExport::EncodeGif(file, map, plan, checked, error, nullptr, [] { return false; }));
    // Byte equality also needs the encoder to give the same output for the same input on each run.
    EXPECT_EQ(plain, checked);
}

TEST_F(TimeLapseScene, ACancelledFrameSequenceTakesBackTheFramesItWrote) {
    const TimeLapsePlan plan(Order);
    std::ofstream(dir + "/notes.txt") << "mine";
    int asked = 0;
    std::string error;
    // Five answers of no let five frames through, and the sixth call cancels, so there are frames
    // on disk to take back.
    auto result =
        TimeLapseExport::WritePngFrames(file, Map(), plan, dir, error, [&] { return asked++ >= 5; });
    EXPECT_FALSE(result);
    EXPECT_EQ(error, TimeLapseExport::CancelledText);
    EXPECT_EQ(asked, 6);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"notes.txt"}) << "no frame of the cancelled sequence stays";
}

TEST_F(TimeLapseScene, AWorkerStoppedBeforeItWritesLeavesNoFile) {
    const auto shared = std::make_shared<const LevelFileData>(file);
    for (const auto kind : {TimeLapseExportWorker::Kind::Gif, TimeLapseExportWorker::Kind::Frames}) {
        const std::string path = dir + (kind == TimeLapseExportWorker::Kind::Gif ? "/t.gif" : "/frames");
        auto worker = Worker::Create<TimeLapseExportWorker>(kind, shared, Map(), TimeLapsePlan(Order), path);
        // Stopping before the start takes timing out of the test: the worker finds the request
        // already there, however fast it runs. It must still be started, since the loop waits for
        // it to report that it has stopped.
        worker->Stop();
        worker->StartWorker();
        for (int i = 0; i < 2000 && !worker->Stopped(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(worker->Stopped()) << path;
        EXPECT_TRUE(worker->Cancelled()) << worker->Failure();
        EXPECT_FALSE(worker->Outcome());
        // For the frame kind the path is a folder, so a cancelled export must not leave even an
        // empty one.
        EXPECT_FALSE(fs::exists(path)) << path;
    }
    // A worker that ran to its end was not cancelled.
    auto worker = Worker::Create<TimeLapseExportWorker>(TimeLapseExportWorker::Kind::Gif, shared, Map(),
                                                        TimeLapsePlan(Order), dir + "/whole.gif");
    worker->StartWorker();
    for (int i = 0; i < 2000 && !worker->Stopped(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(worker->Stopped());
    // Tells a finished worker from a cancelled one: both report Stopped, so callers need Cancelled
    // or Outcome to know which it was.
    EXPECT_FALSE(worker->Cancelled());
    EXPECT_TRUE(worker->Outcome());
}

TEST_F(TimeLapseScene, RefusesWhatItCannotExport) {
    std::string error;
    // A default plan has no coloured region. It is refused before the output file is created.
    EXPECT_FALSE(TimeLapseExport::WriteGif(file, TimeLapsePlan(), W, H, dir + "/a.gif", error));
    EXPECT_EQ(error, "no region is coloured yet, so there is nothing to replay");
    EXPECT_FALSE(fs::exists(dir + "/a.gif"));

    EXPECT_FALSE(TimeLapseExport::WriteGif(file, TimeLapsePlan(Order), W, H, dir + "/missing/a.gif", error));
    EXPECT_EQ(error, "cannot write " + dir + "/missing/a.gif");

    std::ofstream(dir + "/plain") << "x";
    EXPECT_FALSE(TimeLapseExport::WriteFrames(file, TimeLapsePlan(Order), W, H, dir + "/plain", error));
    EXPECT_EQ(error, dir + "/plain is a file, not a folder");

    LevelFileData many = file;
    // One entry over the limit, 254 in all. The added entries are all white and no region uses
    // them, so the limit applies to the table's size, not to distinct or used colours.
    many.colors.resize(TimeLapseFrames::MaxColors + 1, RgbaColor::White());
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(TimeLapseExport::EncodeGif(many, Map(), TimeLapsePlan(Order), bytes, error));
    EXPECT_EQ(error, "the picture has 254 colours; a time-lapse holds at most 253");
}

// Needs no app or level, as the size is plain arithmetic on the picture and the box.
TEST(TimeLapseExportSize, FitsThePictureIntoTheBoxOrTheDefaultLongSide) {
    struct Case {
        // Picture size, box size, then the expected result. A box of 0 x 0 means a long side of
        // 512: 1024 x 768 gives 512 x 384, and 100 x 50 is enlarged to 512 x 256. For 4000 x 1 the
        // short side would be 0.128, so it is held at 1.
        int iw, ih, bw, bh, w, h;
    } cases[] = {
        {1024, 1024, 0, 0, 512, 512}, {1024, 768, 0, 0, 512, 384},     {600, 1200, 0, 0, 256, 512},
        {100, 50, 0, 0, 512, 256},    {1024, 768, 256, 256, 256, 192}, {1024, 768, 2048, 2048, 2048, 1536},
        {4000, 1, 0, 0, 512, 1},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        std::string error;
        ASSERT_TRUE(TimeLapseExport::FitSize(c.iw, c.ih, c.bw, c.bh, w, h, error)) << error;
        EXPECT_EQ(w, c.w) << c.iw << "x" << c.ih << " in " << c.bw << "x" << c.bh;
        EXPECT_EQ(h, c.h) << c.iw << "x" << c.ih << " in " << c.bw << "x" << c.bh;
    }
    int w = 0, h = 0;
    std::string error;
    // The limit is on the size asked for, as the 1024-pixel picture itself is well within it.
    EXPECT_FALSE(TimeLapseExport::FitSize(1024, 1024, 4096, 4096, w, h, error));
    EXPECT_EQ(error, "a time-lapse is at most 2048 pixels a side, not 4096 x 4096");
    // One zero side is enough for the refusal, even though the height here is 10.
    EXPECT_FALSE(TimeLapseExport::FitSize(0, 10, 0, 0, w, h, error));
    EXPECT_EQ(error, "the picture has no pixels");
}
