// The game scene headless on a shipped picture, with a desktop of its own: colour the picture to
// the end, press the completion layer's save button, and the Pictures folder holds a PNG of the
// picture at its own size in its palette colours; the named-app shares say they are not installed.
#include "PackagedGameFixture.h"
#include "engine/gfx/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "game/GameManager.h"
#include "levels/LevelData.h"
#include "picture/PreviewScript.h"
#include "ui/game/GameScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Cobaltine;
using namespace Cobaltine::Tintwork;

#ifdef TW_PACKAGED_RESOURCES
struct ShareFromTheGame : PackagedGameFixture {
    // Tall enough that the capture container holds the 1024-pixel picture at its own size.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open("fox", 1080, 1920)); }
};

TEST_F(ShareFromTheGame, SavingAFinishedPictureLeavesItsPngInThePicturesFolder) {
    ASSERT_EQ(Run("frames 10\ncolour-all\nwait 1\nexpect-finished\ntap-object save_button\nwait 1\n"),
              Engine::ScriptRunner::Outcome::Finished);
    auto* screen = app->GetScene().FindComponent<GameScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->notificationText->GetText(), "Picture saved to device!");

    const std::string folder = home + "/Pictures/Tintwork";
    const auto files = FilesIn(folder);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].rfind("fox-", 0), 0u) << files[0];
    auto png = Engine::Image::LoadPng(folder + "/" + files[0]);
    ASSERT_TRUE(png);
    LevelData* level = GameManager::Instance()->ActiveLevelData();
    ASSERT_TRUE(level && level->LevelFileData());
    const LevelFileData& file = *level->LevelFileData();
    ASSERT_EQ(png->Width(), file.imageWidth);
    ASSERT_EQ(png->Height(), file.imageHeight);
    // Every region's tap point, well inside it, shows its palette colour (picture pixels are y-up).
    size_t checked = 0, matching = 0;
    for (const TapTarget& t : PreviewScript::Targets(file)) {
        if (t.margin < PreviewScript::WantedMargin)
            continue;
        const RgbaColor c = file.colors[size_t(file.regions[size_t(t.region)].colorIndex)];
        const Engine::Rgba8 want{uint8_t(std::lround(c.r * 255)), uint8_t(std::lround(c.g * 255)),
                                 uint8_t(std::lround(c.b * 255)), 255};
        const Engine::Rgba8 got = png->GetPixel(t.x, file.imageHeight - 1 - t.y);
        ++checked;
        matching +=
            std::abs(got.r - want.r) <= 1 && std::abs(got.g - want.g) <= 1 && std::abs(got.b - want.b) <= 1;
    }
    EXPECT_GT(checked, 10u);
    EXPECT_EQ(matching, checked);
}

TEST_F(ShareFromTheGame, TheNamedAppSharesSayTheyAreNotInstalled) {
    // The screen's handlers, as the completion layer's buttons call them.
    ASSERT_EQ(Run("frames 10\n"), Engine::ScriptRunner::Outcome::Finished);
    auto* screen = app->GetScene().FindComponent<GameScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->shareButtonsContainer->ActiveSelf());
    screen->OnTwitterButtonClicked();
    app->Step(2);
    EXPECT_EQ(screen->notificationText->GetText(), "Twitter is not installed");
    screen->OnInstagramButtonClicked();
    app->Step(2);
    EXPECT_EQ(screen->notificationText->GetText(), "Instagram is not installed");
}
namespace {
// The dark pixels (outline ink, text, the dark share buttons) of a frame inside a screen rect (y-up
// pixels): their leftmost and rightmost column, or none (left > right).
struct InkSpan {
    int left = 1 << 30, right = -1;
    bool Found() const { return left <= right; }
};
InkSpan DarkColumns(const Engine::Image& frame, const RectF& r) {
    InkSpan span;
    const int x0 = std::max(0, int(std::floor(r.x))),
              x1 = std::min(frame.Width(), int(std::ceil(r.x + r.width)));
    const int y0 = std::max(0, int(std::floor(r.y))),
              y1 = std::min(frame.Height(), int(std::ceil(r.y + r.height)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Engine::Rgba8 c = frame.GetPixel(x, frame.Height() - 1 - y);
            if (int(c.r) + int(c.g) + int(c.b) < 3 * 110) {
                span.left = std::min(span.left, x);
                span.right = std::max(span.right, x);
            }
        }
    return span;
}
} // namespace

TEST_F(ShareFromTheGame, TheShareButtonsKeepClearOfTheTitleAndTheDoneButtonAtEverySize) {
    ASSERT_EQ(Run("frames 10\ncolour-all\nwait 3\nexpect-finished\n"),
              Engine::ScriptRunner::Outcome::Finished);
    auto* screen = app->GetScene().FindComponent<GameScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->IsCompletedShown());
    Engine::GameObject* card = screen->doneButton->Object().Parent();
    Engine::GameObject* title = nullptr;
    for (const auto& child : card->Children())
        if (child->Name() == "title")
            title = child.get();
    ASSERT_NE(title, nullptr);
    struct Size {
        int w, h;
    };
    // Portrait phone, landscape window, and the phone size again after a resize.
    for (const Size size : {Size{540, 960}, Size{1280, 720}, Size{1080, 1920}, Size{540, 960}}) {
        SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
        ASSERT_TRUE(app->GetApp().Resize(size.w, size.h));
        app->Step(10);
        ASSERT_EQ(screen->levelCompleteUI->Alpha(), 1.0f);
        const Engine::Image frame = app->Capture();
        const RectF cardRect = Engine::UIObject::RectOf(*card).ScreenBounds();
        const RectF titleRect = Engine::UIObject::RectOf(*title).ScreenBounds();
        const RectF rowRect = Engine::UIObject::RectOf(*screen->shareButtonsContainer).ScreenBounds();
        // The title's band across the whole card: the title's letters, then the dark buttons.
        RectF band = titleRect;
        band.x = cardRect.x;
        band.width = cardRect.width;
        const InkSpan letters = DarkColumns(frame, titleRect);
        const InkSpan buttons = DarkColumns(frame, rowRect);
        ASSERT_TRUE(letters.Found()) << "the title shows";
        ASSERT_TRUE(buttons.Found()) << "the share buttons show";
        // A clear gap of at least 4% of the card's width between the last letter and the first button.
        const int gap = buttons.left - letters.right;
        EXPECT_GE(gap, int(0.04f * cardRect.width))
            << "title ends at " << letters.right << ", buttons start at " << buttons.left;
        const RectF done = Engine::UIObject::RectOf(screen->doneButton->Object()).ScreenBounds();
        EXPECT_GE(done.x - float(buttons.right), 0.02f * cardRect.width) << "the buttons end before Done";
        // Nothing dark in the band between the letters and the buttons.
        RectF between = band;
        between.x = float(letters.right + 1);
        between.width = float(buttons.left - letters.right - 1);
        EXPECT_FALSE(DarkColumns(frame, between).Found());
    }
}
#endif
