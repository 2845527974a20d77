// The FreeType rasterizer against SDL2_ttf's rendering of the same font bytes (light hinting,
// kerning on, a glyph rendered alone and cropped to its ink): the same line metrics, glyph boxes,
// advances, coverage bitmaps and kerning, so text keeps its look to the texel.
#include "engine/sdl/FreeTypeFontRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// A file that can't be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// One glyph the way SDL2_ttf gives it: its metrics, and its blended rendering cropped to the ink.
struct TtfGlyph {
    bool ok = false;
    GlyphMetrics metrics;
    Image bitmap;
};

// Left, top and advance come from SDL2_ttf's metrics, but width and height come from the cropped
// bitmap, so the box describes the pixels that are really inked.
TtfGlyph RenderWithTtf(TTF_Font* font, char32_t c) {
    TtfGlyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, Uint32(c), &minx, &maxx, &miny, &maxy, &advance) != 0)
        return g;
    g.ok = true;
    g.metrics.left = minx;
    g.metrics.top = maxy;
    g.metrics.advance = advance;
    // A glyph without ink, such as the space, returns here with ok set and a valid advance but no
    // bitmap.
    if (maxx <= minx || maxy <= miny)
        return g;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, Uint32(c), SDL_Color{255, 255, 255, 255});
    // RGBA32 fixes the byte order in memory as R, G, B, A on any platform, which is why the alpha
    // of a pixel is found at offset 3 below.
    SDL_Surface* s = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    // Freed whether or not the conversion worked; SDL ignores a null surface.
    SDL_FreeSurface(rendered);
    if (!s)
        return g;
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    // Rows are pitch bytes apart, which may be more than 4 * w.
    auto alpha = [&](int x, int y) { return px[y * s->pitch + x * 4 + 3]; };
    // The box starts inside out. If no pixel has alpha, x1 stays -1, below x0, and the bitmap
    // stays empty.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (alpha(x, y) != 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 >= x0) {
        // Both edges are inclusive: ink from column 3 to column 7 is 7 - 3 + 1 = 5 wide.
        g.bitmap = Image(x1 - x0 + 1, y1 - y0 + 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                g.bitmap.SetPixel(x - x0, y - y0, Rgba8{255, 255, 255, alpha(x, y)});
    }
    SDL_FreeSurface(s);
    g.metrics.width = g.bitmap.Width();
    g.metrics.height = g.bitmap.Height();
    return g;
}

// Sizes are compared first, so the pixel loop reads inside both images. Two empty images are
// equal.
bool SameBitmap(const Image& a, const Image& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (!(a.GetPixel(x, y) == b.GetPixel(x, y)))
                return false;
    return true;
}

struct FontFile {
    const char* path; // under the system font folder
    bool required;    // a packaged font; the others only add cases where present
};
const FontFile Fonts[] = {{"quicksand/Quicksand-Bold.ttf", true},
                          {"quicksand/Quicksand-Regular.ttf", true},
                          {"dejavu/DejaVuSans.ttf", false}};

// The 95 printable ASCII characters, 32 to 126, plus eight others, 103 in all.
std::u32string Characters() {
    std::u32string s;
    for (char32_t c = 32; c < 127; ++c)
        s.push_back(c);
    s += U"\u00e9\u00fc\u00e7\u00a9\u2019\u2026\u20ac\u2603"; // accents, typography; a snowman some lack
    return s;
}

// Ties the library's lifetime to a scope, so that TTF_Quit also runs when a failed ASSERT leaves
// the test early.
struct TtfSession {
    TtfSession() { EXPECT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    ~TtfSession() { TTF_Quit(); }
};

} // namespace

TEST(FreeTypeFontRasterizer, GlyphsMetricsAndKerningEqualSdlTtfs) {
    TtfSession ttf;
    const std::u32string chars = Characters();
    int fontsChecked = 0, kernedPairs = 0;
    for (const FontFile& file : Fonts) {
        const std::string path = std::string(TW_SYSTEM_FONTS) + "/" + file.path;
        // A missing required font fails the test but the loop goes on to the next; a missing
        // optional one is skipped.
        if (!std::filesystem::exists(path)) {
            EXPECT_FALSE(file.required) << path;
            continue;
        }
        ++fontsChecked;
        // Must outlive the SDL2_ttf font opened below, which reads from this buffer in place
        // instead of copying it.
        const std::vector<uint8_t> bytes = ReadFile(path);
        for (int size : {7, 12, 15, 18, 21, 26, 32, 52, 100, 160}) {
            SCOPED_TRACE(std::string(file.path) + " at " + std::to_string(size));
            auto ours = FreeTypeFontRasterizer::Open(bytes, size);
            ASSERT_NE(ours, nullptr);
            // The argument 1 hands the stream to SDL2_ttf, which closes it together with the font.
            TTF_Font* theirs = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, size);
            ASSERT_NE(theirs, nullptr) << TTF_GetError();
            // Set before metrics or glyphs are read: the default is normal hinting, which can give
            // other shapes and advances.
            TTF_SetFontHinting(theirs, TTF_HINTING_LIGHT);
            TTF_SetFontKerning(theirs, 1);
            EXPECT_EQ(ours->Ascent(), TTF_FontAscent(theirs));
            EXPECT_EQ(ours->Descent(), TTF_FontDescent(theirs));
            EXPECT_EQ(ours->LineSkip(), TTF_FontLineSkip(theirs));
            for (char32_t c : chars) {
                const bool has = TTF_GlyphIsProvided32(theirs, Uint32(c)) != 0;
                // Both must agree on which characters exist; a character missing from both has
                // nothing more to compare.
                ASSERT_EQ(ours->HasGlyph(c), has) << uint32_t(c);
                if (!has)
                    continue;
                const TtfGlyph expected = RenderWithTtf(theirs, c);
                ASSERT_TRUE(expected.ok) << uint32_t(c);
                Image bitmap;
                GlyphMetrics m;
                ASSERT_TRUE(ours->Rasterize(c, bitmap, m)) << uint32_t(c);
                EXPECT_EQ(m.left, expected.metrics.left) << uint32_t(c);
                EXPECT_EQ(m.top, expected.metrics.top) << uint32_t(c);
                EXPECT_EQ(m.advance, expected.metrics.advance) << uint32_t(c);
                EXPECT_EQ(m.width, expected.metrics.width) << uint32_t(c);
                EXPECT_EQ(m.height, expected.metrics.height) << uint32_t(c);
                EXPECT_TRUE(SameBitmap(bitmap, expected.bitmap)) << uint32_t(c);
            }
            // 13 left letters by 10 right ones make 130 pairs per font and size, chosen among
            // shapes that are often kerned.
            for (char32_t a : std::u32string(U"AFLPTVWYfkrvy")) {
                for (char32_t b : std::u32string(U"AaeoTVWy.,")) {
                    const int k = TTF_GetFontKerningSizeGlyphs32(theirs, Uint32(a), Uint32(b));
                    EXPECT_EQ(ours->Kerning(a, b), k) << uint32_t(a) << " " << uint32_t(b);
                    // Adds 1 for a pair with nonzero kerning, to prove later that the comparison
                    // was not merely zero against zero.
                    kernedPairs += k != 0;
                }
            }
            TTF_CloseFont(theirs);
        }
    }
    // The two required fonts make the minimum of 2; the kerning count is checked just when the
    // optional third was found too.
    EXPECT_GE(fontsChecked, 2);
    if (fontsChecked == 3) {
        EXPECT_GT(kernedPairs, 0) << "DejaVu Sans has kerning pairs to compare";
    }
}

// Every size of one font file is a size of one face; sizes used in turn do not disturb each other,
// and the face closes with its last size.
TEST(FreeTypeFontRasterizer, SizesOfOneFileShareOneFace) {
    const std::vector<uint8_t> bold =
        ReadFile(std::string(TW_SYSTEM_FONTS) + "/quicksand/Quicksand-Bold.ttf");
    const std::vector<uint8_t> regular =
        ReadFile(std::string(TW_SYSTEM_FONTS) + "/quicksand/Quicksand-Regular.ttf");
    Font::ClearCache(); // no font of an earlier test holds a face
    // The counts below are relative to this one, so faces still open elsewhere do not upset them.
    const int before = FreeTypeFontRasterizer::OpenFaceCount();
    {
        auto small = FreeTypeFontRasterizer::Open(bold, 12);
        std::vector<uint8_t> copy = bold; // equal bytes elsewhere in memory
        // One more face, not two, although the buffers differ: a face is matched by its content,
        // not by its address.
        auto large = FreeTypeFontRasterizer::Open(copy, 40);
        ASSERT_TRUE(small && large);
        EXPECT_EQ(FreeTypeFontRasterizer::OpenFaceCount(), before + 1);
        auto other = FreeTypeFontRasterizer::Open(regular, 12);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(FreeTypeFontRasterizer::OpenFaceCount(), before + 2);

        Image first, between, again;
        GlyphMetrics m1, m2, m3;
        // Small, large, then small again: if the large size stuck to the shared face, the third
        // bitmap would differ from the first.
        ASSERT_TRUE(small->Rasterize(U'g', first, m1));
        ASSERT_TRUE(large->Rasterize(U'g', between, m2));
        ASSERT_TRUE(small->Rasterize(U'g', again, m3));
        // 40 / 12 is about 3.3, so twice the height leaves room for rounding to whole pixels.
        EXPECT_GT(between.Height(), 2 * first.Height());
        EXPECT_TRUE(SameBitmap(first, again));
        EXPECT_EQ(m1.advance, m3.advance);
        EXPECT_LT(small->LineSkip(), large->LineSkip());
        // The count stays at before + 2: the bold face lives on through the large size, next to
        // the regular one.
        small.reset();
        EXPECT_EQ(FreeTypeFontRasterizer::OpenFaceCount(), before + 2) << "the large size still holds it";
    }
    // The end of the block released the large size and the regular font, so both faces are closed.
    EXPECT_EQ(FreeTypeFontRasterizer::OpenFaceCount(), before);
    // Bytes that are no font give null, and the failed attempt leaves no face open.
    EXPECT_EQ(FreeTypeFontRasterizer::Open(
                  std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, 12),
              nullptr);
    EXPECT_EQ(FreeTypeFontRasterizer::OpenFaceCount(), before);
}
