// The feedback layers over the picture, drawn by the software renderer and probed at screen pixels:
// the shaking number of a wrong tap, the highlight of the selected colour and the outline fade of
// a finished picture.
#include "PicturePreviewFixture.h"
#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "game/GameSettings.h"
#include "levels/LevelSaveData.h"
#include "picture/ColorNumbersText.h"
#include "picture/HighlightOverlay.h"
#include "picture/NumberShake.h"
#include "picture/OutlineFade.h"
#include "picture/PictureArea.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace PictureTest;
using Engine::Rgba8;

namespace {

// A 300 x 100 picture of three regions side by side, colours 0, 1, 1, with black gaps of 8 pixels;
// every number is large enough to show at the fitting zoom.
LevelFileData ThreeRegions() {
    LevelFileData file;
    file.imageWidth = 300;
    file.imageHeight = 100;
    file.colors = {RgbaColor::FromBytes(230, 80, 80), RgbaColor::FromBytes(70, 130, 220)};
    // Ids equal list positions, and the tests rely on it when they use one number both as an index
    // into the regions and as a region id. The first rectangle ends at x 96 and the second starts
    // at 104, so x 98 and x 102 both lie in the gap, each nearer to a different region.
    file.regions = {RectRegion(0, 0, 4, 4, 96, 96), RectRegion(1, 1, 104, 4, 196, 96),
                    RectRegion(2, 1, 204, 4, 296, 96)};
    // Set after construction so that the size holds for every region alike.
    for (Region& r : file.regions)
        r.numberSize = 80;
    return file;
}

// The channels are compared one by one and alpha is ignored. They widen to int before the
// subtraction, so a darker first colour gives a negative difference, not a wrapped one.
bool Near(Rgba8 a, Rgba8 b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

struct FeedbackFixture : PreviewFixture {
    GameSettings* settings = nullptr;
    NumberShake* shake = nullptr;
    HighlightOverlay* highlight = nullptr;
    OutlineFade* fade = nullptr;

    void SetUp() override {
        // A fatal failure inside StartApp only returns from StartApp. The wrapper ends SetUp too,
        // before the next line dereferences app.
        ASSERT_NO_FATAL_FAILURE(StartApp());
        settings = &app->GetScene().CreateObject("settings").AddComponent<GameSettings>();
        BuildPreview("three", ThreeRegions());
        fade = OutlineFade::Attach(preview->Area());
        highlight = HighlightOverlay::Attach(preview->Area());
        shake = NumberShake::Attach(preview->Area());
        // The tests use these pointers without checking them, so a null from any Attach has to
        // stop here.
        ASSERT_TRUE(fade && highlight && shake);
        app->Step(3);
    }
    // The frame's pixels inside the picture rect [x0, x1) x [y0, y1), row by row.
    std::vector<Rgba8> Block(const Engine::Image& frame, int x0, int y0, int x1, int y1) {
        // The pixels come out in the same order for the same rect, so two blocks from frames of
        // one layout can be compared with == to show that nothing changed there.
        std::vector<Rgba8> out;
        ForEachPixel(frame, x0, y0, x1, y1, [&](Rgba8 p) { out.push_back(p); });
        return out;
    }
    // Colours a region through a real tap, so color must be the region's own or the closing
    // assertion fails. That assertion returns only from this helper: the calling test is marked as
    // failed but carries on.
    void Colour(int regionIndex, int color) {
        preview->SelectColor(color);
        const Region& r = preview->Level().LevelFileData()->regions[size_t(regionIndex)];
        // The tap is aimed 20 picture pixels away from the number's position in y, still inside
        // the region.
        const Vec2 p = preview->PictureToScreen(r.numberX, r.numberY + 20);
        // PictureToScreen gives y from the bottom of the screen while Tap takes it from the top,
        // hence the flip.
        app->Tap(p.x, float(app->Height()) - p.y);
        app->Step(2);
        ASSERT_TRUE(preview->Level().LevelSaveData()->coloredRegions.Contains(regionIndex));
    }
    // Vertices of the triangles the numbers' mesh draws (a number left out in place keeps its
    // vertices, its triangles collapsed onto one of them).
    size_t NumberVertices() {
        const Engine::UIMesh& mesh = preview->Area().GetColorNumbersText()->Mesh();
        size_t drawn = 0;
        // Counts three for a triangle unless all its indices are equal. Three one-digit numbers of
        // two triangles each give 18, and leaving one out gives 12. Writing the bound as i + 2 <
        // size also keeps an empty mesh from underflowing.
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
            drawn +=
                mesh.indices[i] == mesh.indices[i + 1] && mesh.indices[i + 1] == mesh.indices[i + 2] ? 0 : 3;
        return drawn;
    }
};

} // namespace

TEST(NumberShakeOffset, AWobbleThatDecaysToRestWithinItsDuration) {
    const float size = 40;
    // Outside the open interval from 0 to Duration the offset must be exactly 0, so a late or
    // early frame can't leave the number displaced.
    EXPECT_EQ(NumberShake::Offset(0, size), 0);
    EXPECT_EQ(NumberShake::Offset(NumberShake::Duration, size), 0);
    EXPECT_EQ(NumberShake::Offset(NumberShake::Duration + 1, size), 0);
    EXPECT_EQ(NumberShake::Offset(-0.1f, size), 0);
    int signChanges = 0;
    float previous = 0, largest = 0;
    // Samples every 5 ms, fine enough to follow each swing.
    for (float t = 0.005f; t < NumberShake::Duration; t += 0.005f) {
        const float o = NumberShake::Offset(t, size);
        const float rest = 1 - t / NumberShake::Duration;
        // The limit shrinks with the square of the time left: at half the duration rest is 0.5, so
        // the offset may reach only a quarter of Amplitude * size. The small addend absorbs float
        // rounding.
        EXPECT_LE(std::fabs(o), NumberShake::Amplitude * size * rest * rest + 1e-4f) << t;
        // Adds one when the offset changes sides between samples. The first sample is skipped
        // because previous is still 0 and has no side.
        signChanges += (o > 0) != (previous > 0) && previous != 0;
        previous = o;
        largest = std::max(largest, std::fabs(o));
    }
    EXPECT_GE(signChanges, 5) << "a side-to-side wobble, not a single push";
    EXPECT_GT(largest, 0.5f * NumberShake::Amplitude * size) << "large enough to be seen";
}

TEST_F(FeedbackFixture, AShakeMovesOnlyItsNumberWithoutRebuildingMeshesAndEnds) {
    const size_t all = NumberVertices();
    ASSERT_EQ(all, 3u * 6u) << "three one-digit numbers";
    // The reference frame has to be taken before the shake starts, as every later block is
    // compared with it.
    const Engine::Image still = app->Capture();
    shake->Shake(1);
    app->Step(4);
    EXPECT_TRUE(shake->Shaking());
    EXPECT_EQ(NumberVertices(), 2u * 6u) << "the numbers' mesh leaves the shaking one out";
    EXPECT_EQ(shake->Mesh().vertices.size(), 6u);
    // Both versions are read after the steps that took the number out of the shared mesh, so that
    // one rebuild isn't counted and any later change would mean a rebuild during the wobble.
    const uint64_t numbersVersion = preview->Area().GetColorNumbersText()->MeshVersion();
    const uint64_t shakeVersion = shake->MeshVersion();

    // Mid-way the shaking number stands aside while the others are exactly where they were.
    bool moved = false;
    // The wobble passes through its rest position, so a single frame could look unmoved. Up to ten
    // are tried, and the loop stops at the first that differs.
    for (int frame = 0; frame < 10 && !moved; ++frame) {
        app->Step(1);
        const Engine::Image now = app->Capture();
        moved = Block(now, 110, 10, 190, 90) != Block(still, 110, 10, 190, 90);
        EXPECT_EQ(Block(now, 10, 10, 90, 90), Block(still, 10, 10, 90, 90))
            << "region 0's number stays still";
        EXPECT_EQ(Block(now, 210, 10, 290, 90), Block(still, 210, 10, 290, 90))
            << "region 2's number stays still";
        if (moved)
            now.SavePng("/tmp/fb-shots/picture-shake-midway.png");
    }
    EXPECT_TRUE(moved) << "region 1's number moved";
    // With both mesh versions unchanged below, the movement has to come from the object's
    // position.
    EXPECT_NE(Engine::UIObject::RectOf(shake->Object()).AnchoredPosition().x, 0);
    EXPECT_EQ(preview->Area().GetColorNumbersText()->MeshVersion(), numbersVersion) << "no rebuild per frame";
    EXPECT_EQ(shake->MeshVersion(), shakeVersion);

    // Part of the shake has already run, so a further full Duration surely passes its end.
    app->StepSeconds(NumberShake::Duration);
    EXPECT_FALSE(shake->Shaking());
    EXPECT_EQ(NumberVertices(), all) << "the number is back in the numbers' mesh";
    app->Step(1);
    EXPECT_EQ(Block(app->Capture(), 110, 10, 190, 90), Block(still, 110, 10, 190, 90))
        << "and at rest in its place";
}

TEST_F(FeedbackFixture, NothingShakesForARegionWithoutANumber) {
    Colour(0, 0);
    shake->Shake(0); // coloured: its number is gone
    EXPECT_FALSE(shake->Shaking());
    shake->Shake(7); // no such region
    EXPECT_FALSE(shake->Shaking());
    shake->Shake(2);
    EXPECT_TRUE(shake->Shaking());
    Colour(2, 1); // coloured while it shakes: the shake ends
    EXPECT_FALSE(shake->Shaking());
    // -1 means that no number is held out of the shared mesh, so an interrupted shake must reset
    // it as a completed one does.
    EXPECT_EQ(preview->Area().GetColorNumbersText()->HiddenRegion(), -1);
}

TEST_F(FeedbackFixture, TheHighlightDarkensOtherColoursButNeitherTheSelectedColourNorColouredRegions) {
    const Rgba8 white{255, 255, 255, 255}, red{230, 80, 80, 255};
    // White under a black layer of opacity Darkness keeps the remaining share, and adding 0.5
    // rounds it: an opacity of 0.5 would give 127.5 and then 128.
    const int darkWhite = int(255 * (1 - HighlightOverlay::Darkness) + 0.5f);
    const Rgba8 dark{uint8_t(darkWhite), uint8_t(darkWhite), uint8_t(darkWhite), 255};
    // Colour 0 selected: regions 1 and 2 (colour 1) are dark, region 0 shows its pattern (light).
    Engine::Image frame = app->Capture();
    frame.SavePng("/tmp/fb-shots/picture-highlight.png");
    EXPECT_TRUE(Near(Probe(frame, 120, 15), dark)) << "another colour's region";
    EXPECT_TRUE(Near(Probe(frame, 280, 85), dark));
    // The pattern has light and darker grey stripes, so only a lower bound is checked, one that
    // either stripe passes.
    EXPECT_GT(Probe(frame, 20, 15).r, 190) << "the selected colour's region is not darkened";
    EXPECT_TRUE(highlight->Darkens(1));
    EXPECT_FALSE(highlight->Darkens(0));
    const int builds = highlight->BuildCount();
    app->Step(10);
    EXPECT_EQ(highlight->BuildCount(), builds) << "built once per selection, not per frame";

    Colour(0, 0);
    preview->SelectColor(1);
    app->Step(2);
    // Exactly one more build covers both steps above: colouring a region of the selected colour
    // needs none, as it wasn't darkened, and the new selection needs one.
    EXPECT_EQ(highlight->BuildCount(), builds + 1);
    frame = app->Capture();
    EXPECT_TRUE(Near(Probe(frame, 20, 15), red)) << "a coloured region keeps its colour";
    EXPECT_GT(Probe(frame, 120, 15).r, 190) << "now the selected colour";
    // Colour 0 is no longer selected, but region 0 is coloured, and that alone exempts it.
    EXPECT_FALSE(highlight->Darkens(0));

    // A region of another colour coloured outside play (not through a tap of its colour): built
    // again, and no longer darkened.
    preview->SelectColor(0);
    app->Step(2);
    // Read after the steps, so the build for the new selection is already included.
    const int before = highlight->BuildCount();
    ASSERT_TRUE(highlight->Darkens(2));
    // The save data changes first and the notification follows, so whoever reacts to it finds the
    // region already coloured.
    preview->Level().LevelSaveData()->coloredRegions.Add(2);
    preview->Area().NotifyRegionColored(2);
    app->Step(2);
    EXPECT_EQ(highlight->BuildCount(), before + 1);
    EXPECT_FALSE(highlight->Darkens(2));
    // Puts region 2 back to uncoloured, leaving region 0 as the only coloured one, and notifies
    // without an index because the whole set was replaced.
    preview->Level().LevelSaveData()->coloredRegions = {};
    preview->Level().LevelSaveData()->coloredRegions.Add(0);
    preview->Area().NotifyRegionColored();
    app->Step(2);

    preview->SelectColor(0); // finished: nothing of colour 0 is left, every other region is dark
    app->Step(2);
    EXPECT_TRUE(Near(Probe(app->Capture(), 120, 15), dark));
    settings->Set(Setting::Highlight, 0);
    app->Step(2);
    frame = app->Capture();
    EXPECT_TRUE(Near(Probe(frame, 120, 15), white)) << "the setting off: nothing darkened";
    EXPECT_FALSE(highlight->Darkens(1));
}

TEST(OutlineFadeFill, OutlineTexelsTakeTheNearestRegionsColourWithinTheDistance) {
    // 12 x 3: red | black x 4 | blue, then a black tail of 4 that only blue can reach.
    const Rgba8 red{200, 30, 30, 255}, blue{30, 30, 200, 255}, black{0, 0, 0, 255};
    Engine::Image image(12, 3, black);
    for (int y = 0; y < 3; ++y) {
        image.SetPixel(0, y, red);
        image.SetPixel(1, y, red);
        image.SetPixel(6, y, blue);
        image.SetPixel(7, y, blue);
    }
    // In each row columns 2 and 3 take red, 4 and 5 take blue, and 8 and 9 in the tail take blue:
    // six texels in three rows make 18. Column 10 is three away from the blue at 7, so it stays
    // black.
    EXPECT_EQ(OutlineFade::FillOutlines(image, 2), size_t(3 * (4 + 2)));
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(image.GetPixel(2, y), red);
        EXPECT_EQ(image.GetPixel(3, y), red);
        EXPECT_EQ(image.GetPixel(4, y), blue);
        EXPECT_EQ(image.GetPixel(5, y), blue);
        EXPECT_EQ(image.GetPixel(9, y), blue);
        EXPECT_EQ(image.GetPixel(10, y), black) << "beyond the distance: left as drawn";
    }
    Engine::Image allBlack(4, 4, black);
    EXPECT_EQ(OutlineFade::FillOutlines(allBlack), 0u) << "nothing to fill from";
}

TEST_F(FeedbackFixture, TheOutlineFadeCoversTheOutlinesInTheRegionsColours) {
    // All three regions are coloured so that the gaps have a palette colour on both sides.
    Colour(0, 0);
    Colour(1, 1);
    Colour(2, 1);
    app->StepSeconds(1);
    const Rgba8 black{0, 0, 0, 255}, red{230, 80, 80, 255}, blue{70, 130, 220, 255};
    EXPECT_TRUE(Near(Probe(app->Capture(), 98, 50), black)) << "the outline between regions 0 and 1";
    ASSERT_TRUE(fade->Prepare());
    fade->SetStrength(1);
    app->Step(1);
    Engine::Image frame = app->Capture();
    // x 98 is about 2 pixels from region 0 and 6 from region 1, so it turns red; x 102 is the
    // mirror case and turns blue.
    EXPECT_TRUE(Near(Probe(frame, 98, 50), red)) << "filled from the nearer region";
    EXPECT_TRUE(Near(Probe(frame, 102, 50), blue));
    EXPECT_TRUE(Near(Probe(frame, 50, 50), red)) << "the regions themselves unchanged";
    fade->SetStrength(0.5f);
    app->Step(1);
    const Rgba8 half = Probe(app->Capture(), 98, 50);
    // Half of red's 230 over black is about 115, and the wide range leaves room for blending and
    // sampling.
    EXPECT_GT(half.r, 80);
    EXPECT_LT(half.r, 180) << "half way between the outline and the fill";
    // Clearing brings back the black outline, which shows that the fade lies over the picture and
    // doesn't alter it.
    fade->Clear();
    app->Step(1);
    EXPECT_TRUE(Near(Probe(app->Capture(), 98, 50), black));
}
