#include "FakeFont.h"

#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/gfx/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Engine;
using Cobaltine::Vec2;

namespace {
struct TextLayout : ::testing::Test {
    TestSupport::FakeFontEnvironment fonts;
    Scene scene;
    RectTransform* rt = nullptr;
    Text* text = nullptr;

    void SetUp() override {
        GameObject& o = UIObject::CreateRoot(scene, "label");
        rt = &UIObject::RectOf(o);
        rt->SetPivot({0, 0}); // local space: the rect spans 0..w x 0..h
        rt->SetSizeDelta({100, 40});
        text = &o.AddComponent<Text>();
        text->SetFont("fonts/Fake.ttf");
        text->SetFontSize(20); // font pixels = units at canvas scale 1
    }

    // Bounding box of the quads of characters [first, last].
    Cobaltine::RectF Ink(size_t first, size_t last) {
        const auto& s = text->GlyphStream();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (size_t i = first * 6; i < (last + 1) * 6; ++i) {
            x0 = std::min(x0, s[i].position.x);
            x1 = std::max(x1, s[i].position.x);
            y0 = std::min(y0, s[i].position.y);
            y1 = std::max(y1, s[i].position.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};
} // namespace

TEST_F(TextLayout, EveryCharacterGivesSixVerticesInQuadOrder) {
    text->SetText("AB");
    const auto& s = text->GlyphStream();
    ASSERT_EQ(s.size(), 12u);
    // Upper-left: baseline at the top minus the ascent (9); glyph box 8 x 10, top 8 above it, left 1.
    const float top = 40 - 9 + 8, bottom = top - 10;
    const Vec2 expected[6] = {{1, top}, {9, top}, {9, bottom}, {9, bottom}, {1, bottom}, {1, top}};
    for (int k = 0; k < 6; ++k) {
        EXPECT_FLOAT_EQ(s[size_t(k)].position.x, expected[k].x) << k;
        EXPECT_FLOAT_EQ(s[size_t(k)].position.y, expected[k].y) << k;
        EXPECT_FLOAT_EQ(s[6 + size_t(k)].position.x, expected[k].x + 10) << k; // one advance on
    }
    // Texture coordinates: top-left has the larger v, bottom-right the larger u.
    EXPECT_GT(s[0].uv.y, s[2].uv.y);
    EXPECT_LT(s[0].uv.x, s[1].uv.x);
    EXPECT_EQ(s[0].uv, s[5].uv);
    EXPECT_EQ(s[2].uv, s[3].uv);
}

TEST_F(TextLayout, BlanksAndMissingGlyphsKeepTheNumbering) {
    text->SetText("A \u2603B\n");
    const auto& s = text->GlyphStream();
    ASSERT_EQ(s.size(), 5u * 6u);
    for (size_t blank : {1u, 2u, 4u})
        for (int k = 1; k < 6; ++k)
            EXPECT_EQ(s[blank * 6 + size_t(k)].position, s[blank * 6].position) << blank;
    // B comes after A's advance (10) and the space's (5); the missing glyph advances nothing.
    EXPECT_FLOAT_EQ(s[18].position.x, 15 + 1);
}

TEST_F(TextLayout, AlignmentPlacesTheInkInTheRect) {
    struct Case {
        TextAnchor anchor;
        float left, top; // of the ink of "AB" (16 + 2 wide, 10 high)
    } cases[] = {
        {TextAnchor::UpperLeft, 1, 39},     {TextAnchor::UpperCenter, 41, 39},
        {TextAnchor::UpperRight, 81, 39},   {TextAnchor::MiddleLeft, 1, 25},
        {TextAnchor::MiddleCenter, 41, 25}, {TextAnchor::MiddleRight, 81, 25},
        {TextAnchor::LowerLeft, 1, 11},     {TextAnchor::LowerCenter, 41, 11},
        {TextAnchor::LowerRight, 81, 11},
    };
    text->SetText("AB");
    for (const Case& c : cases) {
        text->SetAlignment(c.anchor);
        const auto ink = Ink(0, 1);
        EXPECT_FLOAT_EQ(ink.x, c.left) << int(c.anchor);
        EXPECT_FLOAT_EQ(ink.YMax(), c.top) << int(c.anchor);
    }
}

TEST_F(TextLayout, WrapBreaksAtSpacesAndInsideWordsTooLongForALine) {
    rt->SetSizeDelta({45, 100});
    text->SetText("AAA BB CCCCCCC");
    const float firstBaseline = 100 - 9;
    auto baselineOf = [&](size_t i) { return text->GlyphStream()[i * 6 + 2].position.y + 2; };
    EXPECT_FLOAT_EQ(baselineOf(0), firstBaseline);
    EXPECT_FLOAT_EQ(baselineOf(4), firstBaseline - 12);  // "BB" did not fit after "AAA "
    EXPECT_FLOAT_EQ(Ink(4, 4).x, 1);                     // and starts its line
    EXPECT_FLOAT_EQ(baselineOf(7), firstBaseline - 24);  // the long word on a line of its own ...
    EXPECT_FLOAT_EQ(baselineOf(11), firstBaseline - 36); // ... broken after four letters
    text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_FLOAT_EQ(baselineOf(13), firstBaseline);
}

TEST_F(TextLayout, TruncateDropsLinesBelowTheRectAndOverflowKeepsThem) {
    rt->SetSizeDelta({100, 15}); // room for one line (ascent 9 + descent 3)
    text->SetText("A\nB");
    EXPECT_GT(Ink(0, 0).width, 0);
    EXPECT_EQ(Ink(2, 2).width, 0);
    text->SetVerticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_GT(Ink(2, 2).width, 0);
}

TEST_F(TextLayout, LayoutRunsOnlyWhenSomethingChanges) {
    text->SetText("Hello");
    text->Mesh();
    const int runs = text->LayoutCount();
    text->Mesh();
    text->GlyphStream();
    text->SetText("Hello");
    text->Mesh();
    EXPECT_EQ(text->LayoutCount(), runs);
    text->SetText("Hello!");
    text->Mesh();
    EXPECT_EQ(text->LayoutCount(), runs + 1);
    rt->SetSizeDelta({120, 40});
    text->Mesh();
    EXPECT_EQ(text->LayoutCount(), runs + 2);
}

TEST_F(TextLayout, MeshLeavesOutTheQuadsOfBlanks) {
    text->SetText("A B");
    const UIMesh& m = text->Mesh();
    EXPECT_EQ(m.vertices.size(), 12u);
    EXPECT_EQ(m.indices.size(), 12u);
}

TEST_F(TextLayout, FontSizeScalesTheGlyphsInLocalUnits) {
    text->SetText("A");
    text->SetFontSize(40); // a 40 px font: the fake's boxes stay 8 x 10 font pixels, so 1 unit each
    const auto ink = Ink(0, 0);
    EXPECT_FLOAT_EQ(ink.width, 8);
    EXPECT_EQ(text->CurrentFont()->PixelSize(), 40);
}

TEST_F(TextLayout, GrowingTheAtlasMarksLaidOutTextDirty) {
    text->SetText("A");
    text->Mesh();
    ASSERT_FALSE(text->VerticesDirty());
    Font* font = text->CurrentFont();
    const uint64_t version = font->AtlasVersion();
    // Enough new glyphs to outgrow the first atlas.
    for (char32_t c = 0x4E00; font->AtlasVersion() == version && c < 0x4E00 + 20000; ++c)
        font->GetGlyph(c);
    ASSERT_NE(font->AtlasVersion(), version);
    EXPECT_TRUE(text->VerticesDirty());
}

TEST(Font, MissingResourceIsReportedOnce) {
    TestSupport::FakeFontEnvironment fonts;
    // No other font to stand in.
    std::filesystem::remove(std::filesystem::path(Engine::Resources::Root()) / "fonts" / "Fake.ttf");
    Cobaltine::LogCapture cap;
    EXPECT_EQ(Font::Get("fonts/None.ttf", 12), nullptr);
    EXPECT_EQ(Font::Get("fonts/None.ttf", 12), nullptr);
    EXPECT_EQ(cap.Count(Cobaltine::LogLevel::Error), 1u);
    EXPECT_TRUE(cap.Contains(Cobaltine::LogLevel::Error,
                             "[Font] No such font resource: fonts/None.ttf, and no other "
                             "font in fonts/ of the resources opens."));
}

TEST(Font, AnotherPackagedFontStandsInForAMissingOne) {
    TestSupport::FakeFontEnvironment fonts;
    Cobaltine::LogCapture cap;
    for (int size : {12, 12, 30}) {
        Font* font = Font::Get("fonts/Missing-Bold.ttf", size);
        ASSERT_NE(font, nullptr) << size;
        EXPECT_EQ(font->ResourcePath(), "fonts/Fake.ttf");
        EXPECT_EQ(font->PixelSize(), size);
        EXPECT_EQ(font, Font::Get("fonts/Fake.ttf", size)) << "the same cached font";
    }
    EXPECT_EQ(cap.Count(Cobaltine::LogLevel::Error), 0u);
    EXPECT_EQ(cap.Count(Cobaltine::LogLevel::Warning), 1u) << "said once";
    EXPECT_TRUE(cap.Contains(
        Cobaltine::LogLevel::Warning,
        "[Font] No such font resource: fonts/Missing-Bold.ttf; fonts/Fake.ttf is used instead."));
    // A label asking for the missing font draws with the stand-in.
    Text label;
    label.SetFont("fonts/Missing-Bold.ttf");
    label.SetFontSize(12);
    label.SetText("ab");
    ASSERT_NE(label.CurrentFont(), nullptr);
    EXPECT_EQ(label.MainTexture(), &label.CurrentFont()->Atlas());
}

TEST(Font, GlyphsKeepTheirAtlasTexelsWhenTheAtlasGrows) {
    TestSupport::FakeFontEnvironment fonts;
    Font* font = Font::Get("fonts/Fake.ttf", 12);
    ASSERT_NE(font, nullptr);
    const Font::Glyph first = *font->GetGlyph(U'A');
    const uint64_t version = font->AtlasVersion();
    for (char32_t c = 0x4E00; font->AtlasVersion() == version; ++c)
        font->GetGlyph(c);
    EXPECT_EQ(font->GetGlyph(U'A')->atlasRect, first.atlasRect);
    const auto& r = first.atlasRect;
    EXPECT_EQ(font->Atlas().GetPixel(r.x, r.y).a, 255);
    EXPECT_EQ(font->Atlas().GetPixel(r.x - 1, r.y).a, 0); // the padding stays clear
}

// The atlas is made from the glyph bitmaps (no CPU copy of the mostly empty texture is kept): a
// glyph placed after a read shows in the next read, at its rect and nowhere beside it.
TEST(Font, TheAtlasIsMadeFromItsGlyphsAndShowsOnePlacedAfterARead) {
    TestSupport::FakeFontEnvironment fonts;
    Font* font = Font::Get("fonts/Fake.ttf", 12);
    ASSERT_NE(font, nullptr);
    const Engine::TexelRect a = font->GetGlyph(U'A')->atlasRect;
    Engine::Texture& atlas = font->Atlas();
    EXPECT_TRUE(atlas.IsGenerated());
    EXPECT_FALSE(atlas.HoldsPixels());
    EXPECT_EQ(atlas.GetPixel(a.x, a.y).a, 255);
    const Engine::TexelRect b = font->GetGlyph(U'B')->atlasRect;
    ASSERT_NE(b, a);
    const struct {
        int x, y;
        uint8_t alpha;
    } probes[] = {{b.x, b.y, 255},
                  {b.x + b.width - 1, b.y + b.height - 1, 255},
                  {b.x + b.width, b.y, 0},
                  {b.x, b.y + b.height, 0},
                  {a.x + a.width - 1, a.y + a.height - 1, 255}};
    for (const auto& p : probes)
        EXPECT_EQ(atlas.GetPixel(p.x, p.y).a, p.alpha) << p.x << "," << p.y;
}
