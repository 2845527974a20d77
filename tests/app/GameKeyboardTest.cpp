// Keyboard play in the real game scene, headless: key events injected through the window system's
// path pan, zoom, pick colours and use hints on the game screen, and do nothing while a popup is
// open or another screen shows.
#include "ui/game/GameKeyboard.h"
#include "GameSceneFixture.h"
#include "engine/ui/RectTransform.h"
#include "game/CurrencyManager.h"
#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "picture/ColorNumbersText.h"
#include "picture/PictureArea.h"
#include "picture/PictureCreator.h"
#include "picture/PictureImage.h"
#include "picture/PictureOutline.h"
#include "picture/PictureScrollArea.h"
#include "save/SaveManager.h"
#include "ui/game/ColorList.h"
#include "ui/game/GameScreen.h"
#include "ui/game/GameSettingsPopup.h"
#include "ui/popups/PopupManager.h"
#include "ui/screens/ScreenManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {
namespace fs = std::filesystem;
using namespace Cobaltine;
using namespace Cobaltine::Tintwork;
using Engine::KeyCode;

// Packaged resources with a catalogue of one packaged picture.
const std::string& Resources() {
    static const std::string dir = [] {
        const fs::path out = GameSceneTesting::PackagedResources("keys");
        std::ofstream(out / "levels/keys.txt") << "keys\nlevels/pattern_1";
        std::ofstream(out / "catalogue.json")
            << R"({"awardHints":true,"categories":[{"displayName":"Tests","levels":[{"levelFile":"levels/keys.txt"}]}]})";
        return out.string();
    }();
    return dir;
}

struct GameKeyboardTest : GameSceneTesting::GameSceneFixture {
    GameScreen* screen = nullptr;
    PictureScrollArea* surface = nullptr;

    GameKeyboardTest() : GameSceneFixture("keys") {}
    void SetUp() override {
        UseResources(Resources());
        Start();
    }
    // The game from the data directory as it is, with its one picture open on the game screen.
    void Start() {
        ASSERT_NO_FATAL_FAILURE(StartGameScene());
        GameManager& game = *GameManager::Instance();
        game.StartLevel(*game.AllLevels().front());
        Settle(40);
        screen = app->GetScene().FindComponent<GameScreen>(true);
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(ScreenManager::Instance()->CurrentScreen(), screen);
        surface = screen->pictureArea->pictureScrollArea;
        ASSERT_GE(Palette().Items().size(), 3u) << "the test picture has a few colours";
        ASSERT_GT(surface->MaxZoom(), 2.0f);
    }
    ColorList& Palette() { return *screen->colorList; }
    int SelectedInPicture() {
        return screen->pictureArea->GetPictureCreator()->PictureImages().front()->SelectedColorIndex();
    }
    Vec2 Offset() { return surface->Content()->AnchoredPosition(); }
    // The content point (unscaled content units from its pivot) at the viewport's centre.
    Vec2 CentrePoint() {
        const Vec2 o = Offset();
        const float z = surface->CurrentZoom();
        return {-o.x / z, -o.y / z};
    }
    void Key(KeyCode k) { ASSERT_TRUE(app->Key(k)); }
};

} // namespace

TEST_F(GameKeyboardTest, PlusAndMinusZoomAroundTheViewsCentreWithinTheLimits) {
    const float min = surface->MinZoom(), max = surface->MaxZoom();
    ASSERT_FLOAT_EQ(surface->CurrentZoom(), min);
    Key(KeyCode('='));
    EXPECT_NEAR(surface->CurrentZoom(), min * GameKeyboard::KeyZoomStep, 1e-4) << "= is the + key unshifted";
    // Off centre, then zoom: the point at the centre stays there.
    ASSERT_TRUE(app->Driver().HoldKey(KeyCode::RightArrow, 0.2));
    const Vec2 before = CentrePoint();
    Key(KeyCode('+'));
    EXPECT_NEAR(surface->CurrentZoom(), min * GameKeyboard::KeyZoomStep * GameKeyboard::KeyZoomStep, 1e-3);
    EXPECT_NEAR(CentrePoint().x, before.x, 0.5f);
    EXPECT_NEAR(CentrePoint().y, before.y, 0.5f);
    for (int i = 0; i < 30; ++i)
        Key(KeyCode('+'));
    EXPECT_FLOAT_EQ(surface->CurrentZoom(), max) << "held at the maximum";
    for (int i = 0; i < 30; ++i)
        Key(KeyCode('-'));
    EXPECT_FLOAT_EQ(surface->CurrentZoom(), min) << "and at the minimum";
    EXPECT_NEAR(Offset().x, 0, 1e-3) << "the whole picture in view again";
}

TEST_F(GameKeyboardTest, ArrowKeysPanSmoothlyAFixedShareOfTheViewPerSecond) {
    for (int i = 0; i < 8; ++i)
        Key(KeyCode('+'));
    const float viewWidth = surface->RectT()->Width(), viewHeight = surface->RectT()->Height();
    const Vec2 start = Offset();
    // Held for a quarter of a second, then for another quarter: the content moves in steady steps.
    ASSERT_TRUE(app->Driver().HoldKey(KeyCode::RightArrow, 0.25));
    const Vec2 quarter = Offset();
    ASSERT_TRUE(app->Driver().HoldKey(KeyCode::RightArrow, 0.25));
    const Vec2 half = Offset();
    const float expected = GameKeyboard::PanViewsPerSecond * 0.25f * viewWidth;
    // The key is held one frame beyond the time and released in the next (frames of 1/60 s).
    EXPECT_NEAR(start.x - quarter.x, expected, viewWidth * GameKeyboard::PanViewsPerSecond / 30);
    EXPECT_NEAR(quarter.x - half.x, expected, viewWidth * GameKeyboard::PanViewsPerSecond / 30);
    EXPECT_FLOAT_EQ(half.y, start.y) << "right moves nothing up or down";
    ASSERT_TRUE(app->Driver().HoldKey(KeyCode::UpArrow, 0.25));
    EXPECT_NEAR(half.y - Offset().y, GameKeyboard::PanViewsPerSecond * 0.25f * viewHeight,
                viewHeight * GameKeyboard::PanViewsPerSecond / 30)
        << "up shows what is above: the content moves down";
    // Held long enough, the picture's edge stops it: the content keeps covering the view. (Zoomed
    // out a little first, so the edge is near.)
    for (int i = 0; i < 6; ++i)
        Key(KeyCode('-'));
    ASSERT_TRUE(app->Driver().HoldKey(KeyCode::LeftArrow, 1.5));
    const float W = surface->Content()->Width() * surface->CurrentZoom();
    EXPECT_NEAR(Offset().x - W / 2, -viewWidth / 2, 0.5f) << "the content's left edge on the view's";
}

TEST_F(GameKeyboardTest, NumberAndBracketKeysPickColoursAsATapOnTheSwatch) {
    const int count = int(Palette().Items().size());
    std::vector<int> selections;
    Palette().OnColorSelected().Add([&](int i) { selections.push_back(i); });
    Key(KeyCode('3'));
    EXPECT_EQ(Palette().SelectedColorIndex(), 2) << "the swatch numbered 3";
    EXPECT_EQ(SelectedInPicture(), 2) << "the picture shows colour 3 selected";
    Key(KeyCode(']'));
    EXPECT_EQ(Palette().SelectedColorIndex(), 3 % count);
    Key(KeyCode('['));
    Key(KeyCode('['));
    EXPECT_EQ(Palette().SelectedColorIndex(), 1);
    Key(KeyCode('1'));
    Key(KeyCode('['));
    EXPECT_EQ(Palette().SelectedColorIndex(), count - 1) << "[ wraps from the first to the last";
    EXPECT_EQ(SelectedInPicture(), count - 1);
    const std::vector<int> expected = {2, 3 % count, 2, 1, 0, count - 1};
    EXPECT_EQ(selections, expected) << "each key went through the palette's selection";
    // A number beyond the palette picks nothing.
    if (count < 10) {
        Key(KeyCode('0'));
        EXPECT_EQ(Palette().SelectedColorIndex(), count - 1);
    }
}

TEST_F(GameKeyboardTest, HUsesAHintAsTheHintButtonDoes) {
    CurrencyManager& currencies = *CurrencyManager::Instance();
    currencies.Give("hints", 2 - currencies.GetAmount("hints"));
    ASSERT_EQ(currencies.GetAmount("hints"), 2);
    Key(KeyCode('h'));
    EXPECT_EQ(currencies.GetAmount("hints"), 1) << "one hint spent";
    EXPECT_TRUE(surface->IsAnimating()) << "zooming to the region";
    Settle(60);
    EXPECT_FLOAT_EQ(surface->CurrentZoom(), surface->MaxZoom());
    currencies.Give("hints", -1);
    Key(KeyCode('h'));
    Settle(2);
    EXPECT_EQ(currencies.GetAmount("hints"), 0) << "no hint, nothing spent";
}

TEST_F(GameKeyboardTest, KeysDoNothingWhileAPopupIsOpenOrAnotherScreenShows) {
    CurrencyManager& currencies = *CurrencyManager::Instance();
    currencies.Give("hints", 3);
    const int hints = currencies.GetAmount("hints");
    auto pressAll = [&] {
        for (KeyCode k : {KeyCode('2'), KeyCode(']'), KeyCode('+'), KeyCode('h')})
            Key(k);
        ASSERT_TRUE(app->Driver().HoldKey(KeyCode::RightArrow, 0.2));
    };
    auto unchanged = [&](const char* where) {
        EXPECT_EQ(Palette().SelectedColorIndex(), 0) << where;
        EXPECT_FLOAT_EQ(surface->CurrentZoom(), surface->MinZoom()) << where;
        EXPECT_EQ(Offset(), Vec2(0, 0)) << where;
        EXPECT_EQ(currencies.GetAmount("hints"), hints) << where;
        EXPECT_FALSE(surface->IsAnimating()) << where;
    };
    PopupManager::Instance()->Show(GameSettingsPopup::PopupId);
    Settle(30);
    ASSERT_EQ(PopupManager::Instance()->TopPopupId(), GameSettingsPopup::PopupId);
    pressAll();
    unchanged("settings popup open");
    PopupManager::Instance()->CloseActivePopup();
    Settle(30);
    ASSERT_EQ(PopupManager::Instance()->TopPopup(), nullptr);

    ScreenManager::Instance()->Back();
    Settle(40);
    ASSERT_NE(ScreenManager::Instance()->CurrentScreen(), screen);
    pressAll();
    unchanged("the main screen");

    // Back on the game screen the keys act again.
    GameManager& game = *GameManager::Instance();
    game.StartLevel(*game.AllLevels().front());
    Settle(40);
    ASSERT_EQ(ScreenManager::Instance()->CurrentScreen(), screen);
    Key(KeyCode('2'));
    EXPECT_EQ(Palette().SelectedColorIndex(), 1);
}

// The comfort settings as the player left them show at once on the next start.
TEST_F(GameKeyboardTest, NumberSizeAndHighContrastShowAgainAfterARestart) {
    PictureArea& area = *screen->pictureArea;
    ASSERT_EQ(area.NumberScale(), 1.0f);
    ASSERT_FALSE(area.HighContrast());
    GameSettings::Instance()->Set(Setting::NumberSize, int(NumberSize::Large));
    GameSettings::Instance()->Set(Setting::HighContrast, 1);
    ASSERT_TRUE(SaveManager::Instance()->SaveNow());
    Start();
    PictureArea& again = *screen->pictureArea;
    EXPECT_EQ(GameSettings::Value(Setting::NumberSize), int(NumberSize::Large));
    EXPECT_FLOAT_EQ(again.NumberScale(), 1.3f);
    EXPECT_FLOAT_EQ(again.GetColorNumbersText()->SizeScale(), 1.3f);
    EXPECT_TRUE(again.HighContrast());
    EXPECT_TRUE(again.GetOutline()->Enabled());
    EXPECT_GT(again.GetOutline()->BuildCount(), 0) << "the outlines were drawn";
}
