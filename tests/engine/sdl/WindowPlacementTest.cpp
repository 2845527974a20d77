// The window remembers where it was: the placement file's form, where a remembered placement
// opens on the displays there are now, and a real window (SDL's offscreen video driver, one
// 1024 x 768 display) opened from the file, followed as it moves and resizes, and written back.
#include "engine/WindowPlacement.h"
#include "engine/Clock.h"
#include "engine/Storage.h"
#include "engine/sdl/App.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

using namespace Engine;

namespace {

// Selects SDL's offscreen driver for as long as the object lives, then puts the environment
// variable back as it was.
struct ScopedVideoDriver {
    // Empty means the variable was not set, so the destructor unsets it again. The value is copied
    // because setenv may invalidate the pointer that getenv returned.
    std::optional<std::string> previous;
    ScopedVideoDriver() {
        if (const char* old = std::getenv("SDL_VIDEODRIVER"))
            previous = old;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    ~ScopedVideoDriver() {
        if (previous)
            setenv("SDL_VIDEODRIVER", previous->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }
};

// Gives a test its own folder and placement file, and sets the video driver before any window
// opens. A windowed app reads the file when it is created and writes it both while running and as
// it is destroyed, so a test resets the app before it reads the last save.
struct PlacementWindow : ::testing::Test {
    ScopedVideoDriver video;
    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tw-placement-" + std::to_string(::getpid()));
    // Built from dir, so it must stay declared after it: members are initialised in declaration
    // order.
    std::string file = (dir / "window.json").string();

    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // A failed ASSERT leaves only this helper: the failure is reported, but the calling test goes
    // on.
    void Write(const WindowPlacement& p) { ASSERT_TRUE(Storage::WriteFileAtomic(file, p.ToJson())); }
    // Empty both when the file cannot be read and when its text is not a placement.
    std::optional<WindowPlacement> Saved() {
        auto text = Storage::ReadFile(file);
        return text ? WindowPlacement::Parse(*text) : std::nullopt;
    }
    // The result is null when the app cannot be created; the windowed tests then skip on their
    // first call.
    std::unique_ptr<App> Open(int width = 540, int height = 960, bool keepSize = false,
                              bool headless = false) {
        AppOptions o;
        o.width = width;
        o.height = height;
        o.keepSize = keepSize;
        o.headless = headless;
        o.audio = false;
        o.vsync = false;
        o.softwareWindow = true;
        o.placementFile = file;
        return App::Create(o);
    }
};

} // namespace

TEST(WindowPlacementFile, RoundTripsAndRefusesWhatIsNotAPlacement) {
    // The negative x must survive, since a display can lie to the left of the primary one.
    const WindowPlacement p{-300, 40, 800, 600, true};
    EXPECT_EQ(WindowPlacement::Parse(p.ToJson()), p);
    EXPECT_EQ(WindowPlacement::Parse(R"({"x":1,"y":2,"width":3,"height":4})"),
              (WindowPlacement{1, 2, 3, 4, false}))
        << "maximized may be missing";
    // One bad field refuses the whole text: a missing field, a wrong type, a fraction, a size of
    // zero or less, or a number beyond 32 bits.
    for (const char* bad :
         {"", "not json", "[1,2,3,4]", R"({"x":1,"y":2,"width":3})",
          R"({"x":"1","y":2,"width":3,"height":4})", R"({"x":1.5,"y":2,"width":3,"height":4})",
          R"({"x":1,"y":2,"width":0,"height":4})", R"({"x":1,"y":2,"width":3,"height":-4})",
          R"({"x":1,"y":2,"width":3,"height":4,"maximized":1})",
          R"({"x":1,"y":99999999999,"width":3,"height":4})"})
        EXPECT_FALSE(WindowPlacement::Parse(bad)) << bad;
}

TEST(WindowPlacementResolve, ARememberedPlacementOpensWhereItWasIfItsTitleBarIsOnADisplay) {
    using Rect = WindowPlacement::Rect;
    // The first display is the primary one. The second covers x 1920 to 3200 and y -200 to 824,
    // with y growing downwards.
    const std::vector<Rect> two = {{0, 0, 1920, 1080}, {1920, -200, 1280, 1024}};
    struct Case {
        const char* name;
        std::optional<WindowPlacement> saved;
        bool keepSize;
        // Centring halves the spare room on the primary display: (1920 - 540) / 2 = 690 and (1080
        // - 960) / 2 = 60, or 660 and 340 for a 600 x 400 window. A window moved this way keeps
        // its size and maximised state. One larger than its display is cut to the display's size
        // and starts at its corner.
        WindowPlacement expected;
    } cases[] = {
        {"first run: centred on the primary display", std::nullopt, false, {690, 60, 540, 960, false}},
        {"on the primary display",
         WindowPlacement{100, 50, 700, 500, false},
         false,
         {100, 50, 700, 500, false}},
        {"on the second display",
         WindowPlacement{2000, -150, 600, 400, true},
         false,
         {2000, -150, 600, 400, true}},
        {"partly off a display, title bar on it",
         WindowPlacement{1800, 900, 600, 400, false},
         false,
         {1800, 900, 600, 400, false}},
        {"title bar above every display",
         WindowPlacement{100, -500, 600, 400, false},
         false,
         {660, 340, 600, 400, false}},
        {"off every display", WindowPlacement{5000, 5000, 600, 400, true}, false, {660, 340, 600, 400, true}},
        {"only a sliver of the title bar shows",
         WindowPlacement{1890, 1200, 600, 400, false},
         false,
         {660, 340, 600, 400, false}},
        {"larger than its display",
         WindowPlacement{2000, -100, 1500, 1300, false},
         false,
         {1920, -200, 1280, 1024, false}},
        {"--size wins over the saved size and maximised state",
         WindowPlacement{100, 50, 700, 500, true},
         true,
         {100, 50, 540, 960, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacement::Resolve(c.saved, 540, 960, c.keepSize, two), c.expected) << c.name;
    // A size asked for is never cut down, first run or --size, even where a display is smaller.
    EXPECT_EQ(WindowPlacement::Resolve(std::nullopt, 540, 1300, false, two),
              (WindowPlacement{690, -110, 540, 1300}));
    // The saved position stays, and the height of 1300 is kept although the second display is only
    // 1024 tall.
    EXPECT_EQ(WindowPlacement::Resolve(WindowPlacement{2000, -100, 600, 400, false}, 540, 1300, true, two),
              (WindowPlacement{2000, -100, 540, 1300}));
    // With no display to check against, the position falls back to the origin and the saved size
    // stays.
    EXPECT_EQ(WindowPlacement::Resolve(WindowPlacement{5, 6, 7, 8, false}, 540, 960, false, {}),
              (WindowPlacement{0, 0, 7, 8, false}))
        << "no displays known";
}

TEST_F(PlacementWindow, ASavedPlacementOpensTheWindowThereAndChangesAreWrittenBack) {
    Write({120, 90, 400, 300, false});
    auto app = Open();
    if (!app)
        GTEST_SKIP() << "no offscreen video driver in this SDL";
    ASSERT_TRUE(app->CurrentPlacement());
    EXPECT_EQ(*app->CurrentPlacement(), (WindowPlacement{120, 90, 400, 300, false}));
    EXPECT_EQ(app->Width(), 400) << "the frame has the remembered size before the first frame";
    EXPECT_EQ(app->Height(), 300);

    // Moved and resized: written once the changes have settled, not on every event. Frames of a
    // tenth of a second (a window idles between frames: few frames keep the test short).
    FixedClock clock(0.1);
    // Two changes in a row; the save further down must hold both.
    app->MoveWindow(200, 150);
    app->Resize(500, 360);
    // Five frames make 0.5 seconds, in which the file must still hold the old placement.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(app->RunFrame(clock));
    EXPECT_EQ(Saved(), (WindowPlacement{120, 90, 400, 300, false})) << "half a second later: not yet";
    // Seven more make 1.2 seconds in all, by which time the save must have happened.
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(app->RunFrame(clock));
    EXPECT_EQ(Saved(), (WindowPlacement{200, 150, 500, 360, false}));

    // A change right before the game ends is written as it ends.
    app->MoveWindow(10, 20);
    // One frame is only 0.1 seconds, too short for the settled save, so what is read below was
    // written by the app's destruction.
    ASSERT_TRUE(app->RunFrame(clock));
    app.reset();
    EXPECT_EQ(Saved(), (WindowPlacement{10, 20, 500, 360, false}));

    // And the next run opens there.
    app = Open();
    // Asserted and not skipped, since the first Open() has already shown that the driver works.
    ASSERT_TRUE(app);
    EXPECT_EQ(*app->CurrentPlacement(), (WindowPlacement{10, 20, 500, 360, false}));
}

TEST_F(PlacementWindow, APositionOffEveryDisplayIsIgnoredAndTheWindowCentred) {
    // Only the position is unusable here; the saved size must still win over the 540 x 960 that
    // Open() asks for.
    Write({6000, -4000, 400, 300, false});
    auto app = Open();
    if (!app)
        GTEST_SKIP() << "no offscreen video driver in this SDL";
    const WindowPlacement now = *app->CurrentPlacement();
    EXPECT_EQ(now.width, 400);
    EXPECT_EQ(now.height, 300);
    // Centred on the one display the offscreen driver has.
    const auto displays = WindowPlacement::Resolve(std::nullopt, 400, 300, false, {{0, 0, 1024, 768}});
    EXPECT_EQ(now, displays);
    // (1024 - 400) / 2 = 312 and (768 - 300) / 2 = 234.
    EXPECT_EQ(now.x, 312);
    EXPECT_EQ(now.y, 234);
}

TEST_F(PlacementWindow, TheSizeAskedForWinsOverTheSavedSize) {
    Write({50, 60, 400, 300, false});
    // With keepSize set, the file gives only the position, and the size comes from the arguments.
    auto app = Open(320, 240, true);
    if (!app)
        GTEST_SKIP() << "no offscreen video driver in this SDL";
    EXPECT_EQ(*app->CurrentPlacement(), (WindowPlacement{50, 60, 320, 240, false}));
    EXPECT_EQ(app->Width(), 320);
}

TEST_F(PlacementWindow, ADamagedFileOpensTheWindowCentred) {
    // Written directly, because Write() can only produce well-formed text. Nothing is taken from
    // the cut-off file, so the size is the one passed to Open().
    ASSERT_TRUE(Storage::WriteFileAtomic(file, "{\"x\":"));
    auto app = Open(400, 300);
    if (!app)
        GTEST_SKIP() << "no offscreen video driver in this SDL";
    EXPECT_EQ(*app->CurrentPlacement(), (WindowPlacement{312, 234, 400, 300, false}));
}

TEST_F(PlacementWindow, AHeadlessRunNeitherReadsNorWritesIt) {
    Write({120, 90, 400, 300, false});
    // The raw text is kept, so that even a rewrite in another form would show as a difference.
    const std::string before = *Storage::ReadFile(file);
    auto app = Open(200, 100, false, true);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->Width(), 200) << "the frame size asked for, not the remembered one";
    EXPECT_FALSE(app->CurrentPlacement());
    FixedClock clock(1.0 / 60.0);
    // A change of size that a windowed run would save.
    ASSERT_TRUE(app->Resize(300, 150));
    // 90 frames at 1/60 second are 1.5 seconds, longer than the 1.2 within which the windowed test
    // expects its save. The reset afterwards covers the write at exit.
    for (int i = 0; i < 90; ++i)
        ASSERT_TRUE(app->RunFrame(clock));
    app.reset();
    EXPECT_EQ(*Storage::ReadFile(file), before);

    // Without a file to begin with, a headless run must not create one either.
    std::filesystem::remove(file);
    app = Open(200, 100, false, true);
    ASSERT_TRUE(app);
    app.reset();
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing written";
}
