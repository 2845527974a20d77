/*
 * Lays out text in a headless app and checks it in three ways: by counting the pixels that differ
 * from the background inside and outside a rect, by reading the glyph vertices, and by comparing
 * the font atlas with the glyph rects in it. The pixel checks set up a label, step the app and
 * then capture the frame. The vertex check needs no step, as GlyphStream() answers from the text's
 * current settings.
 */
#include "SdlTestSupport.h"

#include "engine/gfx/Font.h"
#include "engine/gfx/Text.h"

#include <algorithm>

using namespace Engine;
using Cobaltine::RgbaColor;

struct TextPixels : TestSupport::PixelScene {};

TEST_F(TextPixels, LabelInkStaysInsideItsRect) {
    GameObject& o = Place("label", 20, 40, 120, 40);
    auto& text = o.AddComponent<Text>();
    text.SetText("Hello, Tintwork");
    text.SetFontSize(16);
    text.SetColor(RgbaColor::FromBytes(60, 60, 90));
    text.SetAlignment(TextAnchor::MiddleCenter);
    ASSERT_TRUE(app.Step());
    int inside = 0, outside = 0;
    // The last two bounds are the rect's far corner, 20 + 120 = 140 and 40 + 40 = 80; CountInk
    // treats them as exclusive.
    CountInk(app.Capture(), 20, 40, 140, 80, inside, outside);
    // A blank frame would also have no ink outside, so a minimum inside proves that the text was
    // drawn.
    EXPECT_GT(inside, 150);
    EXPECT_EQ(outside, 0);
    ASSERT_NE(text.CurrentFont(), nullptr);
    EXPECT_EQ(text.CurrentFont()->PixelSize(), 16);
}

TEST_F(TextPixels, AlignmentMovesTheInk) {
    struct Case {
        TextAnchor anchor;
        // The rect spans x 10 to 150, and the three ranges cover it without overlap, so ink under
        // the wrong alignment counts as outside.
        int x0, x1; // the third of the rect that holds the ink
    } cases[] = {{TextAnchor::MiddleLeft, 10, 60},
                 {TextAnchor::MiddleCenter, 60, 100},
                 {TextAnchor::MiddleRight, 100, 150}};
    GameObject& o = Place("label", 10, 30, 140, 40);
    auto& text = o.AddComponent<Text>();
    text.SetText("Ab");
    text.SetFontSize(20);
    text.SetColor(RgbaColor::Black());
    for (const Case& c : cases) {
        text.SetAlignment(c.anchor);
        ASSERT_TRUE(app.Step());
        int inside = 0, outside = 0;
        CountInk(app.Capture(), c.x0, 30, c.x1, 70, inside, outside);
        EXPECT_GT(inside, 30) << int(c.anchor);
        EXPECT_EQ(outside, 0) << int(c.anchor);
    }
}

TEST_F(TextPixels, DigitsLayOutAsTenQuadsOfTheRealFont) {
    GameObject& o = Place("numbers", 0, 0, 300, 100);
    auto& text = o.AddComponent<Text>();
    text.SetText("0123456789");
    text.SetFontSize(30);
    // Wrapping would start a new line at a smaller x and break the left-to-right check below.
    text.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    text.SetVerticalOverflow(VerticalWrapMode::Overflow);
    const auto& s = text.GlyphStream();
    // Ten digits, each a quad of two triangles with three vertices: 10 * 6 = 60.
    ASSERT_EQ(s.size(), 60u);
    for (int d = 0; d < 10; ++d) {
        // Digit 3, for example, has vertices 18 to 23. Vertices 2 and 3 coincide, as do 0 and 5,
        // because the two triangles share that diagonal.
        const UIVertex* q = &s[size_t(d) * 6];
        EXPECT_LT(q[0].position.x, q[1].position.x) << d; // top-left left of top-right
        EXPECT_GT(q[0].position.y, q[2].position.y) << d; // top above bottom-right
        EXPECT_EQ(q[2].position, q[3].position) << d;
        EXPECT_EQ(q[0].position, q[5].position) << d;
        if (d > 0) {
            EXPECT_GT(q[0].position.x, s[size_t(d - 1) * 6].position.x) << d; // left to right
        }
    }
}

// An atlas holds about what is drawn: it starts one shelf of glyphs tall and doubles as shelves are
// added, so its texels (each made, cleared and uploaded at the first draw) stay within about twice
// the rows its glyphs use, at any size; every glyph lies inside it.
TEST_F(TextPixels, TheAtlasIsSizedToTheGlyphsItHolds) {
    const struct {
        int size;
        const char* text;
    } cases[] = {{12, "Easy"},
                 {20, "0123456789"},
                 {21, "All Animals Nature Food Things Vehicles Ocean Mandalas"},
                 {40, "Tintwork"},
                 {100, "0123456789"}};
    for (const auto& c : cases) {
        GameObject& o = Place("label", 0, 0, 150, 100);
        auto& text = o.AddComponent<Text>();
        text.SetFontSize(float(c.size));
        text.SetText(c.text);
        text.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
        ASSERT_TRUE(app.Step());
        Font* font = text.CurrentFont();
        ASSERT_NE(font, nullptr) << c.size;
        const Texture& atlas = font->Atlas();
        int usedRows = 0;
        for (const char* p = c.text; *p; ++p) {
            const Font::Glyph* g = font->GetGlyph(char32_t(*p));
            ASSERT_NE(g, nullptr);
            const TexelRect& r = g->atlasRect;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= atlas.Width() &&
                        r.y + r.height <= atlas.Height())
                << c.size << " " << *p;
            // Counts one row past the glyph's end: a rect at y 10 that is 12 tall gives 23.
            usedRows = std::max(usedRows, r.y + r.height + 1);
        }
        // The floor for the height limit, since the atlas starts a whole shelf tall even when its
        // glyphs are short.
        const int shelf = font->Ascent() - font->Descent() + 2;
        EXPECT_LE(atlas.Height(), 2 * std::max(usedRows, shelf)) << c.size;
        // The limit is 256 up to size 64 and four times the size above that, so 400 for size 100.
        EXPECT_LE(atlas.Width(), std::max(256, 4 * c.size)) << c.size;
        // Hides the finished label so that later steps draw only the current case.
        o.SetActive(false);
    }
}
