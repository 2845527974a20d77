/*
 * Renders single glyphs through SDL_ttf for the engine's font code. Install hands Open to Font as
 * its factory; each successful Open starts TTF if needed and yields an object owning one font,
 * which the metric and glyph calls then query. A file-wide count of live objects decides whether
 * ShutdownTtf may stop TTF.
 */
#include "engine/sdl/SdlFontRasterizer.h"

#include "common/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace Engine {

namespace {
// Raised only by a successful Open and lowered by the destructor, without locking.
int openCount = 0;
}

struct SdlFontRasterizer::State {
    std::vector<uint8_t> bytes; // TTF reads glyph data from here for the font's whole life
    TTF_Font* font = nullptr;
};

std::unique_ptr<FontRasterizer> SdlFontRasterizer::Open(const std::vector<uint8_t>& bytes, int pixelSize) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Cobaltine::LogError(std::string("[SdlFontRasterizer] TTF cannot start: ") + TTF_GetError());
        return nullptr;
    }
    auto state = std::make_unique<State>();
    // Copied before the stream is made, since the stream points into this copy. State sits on the
    // heap, so moving its pointer later leaves the buffer where it is.
    state->bytes = bytes;
    SDL_RWops* rw = SDL_RWFromConstMem(state->bytes.data(), int(state->bytes.size()));
    // The 1 gives the stream to TTF, which closes it even when opening fails.
    state->font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!state->font)
        return nullptr;
    TTF_SetFontHinting(state->font, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(state->font, 1);
    ++openCount;
    return std::unique_ptr<FontRasterizer>(new SdlFontRasterizer(std::move(state)));
}

SdlFontRasterizer::SdlFontRasterizer(std::unique_ptr<State> s) : state(std::move(s)) {}

SdlFontRasterizer::~SdlFontRasterizer() {
    // Runs before the members are destroyed, so the font closes while its bytes still exist.
    TTF_CloseFont(state->font);
    --openCount;
}

int SdlFontRasterizer::Ascent() const {
    return TTF_FontAscent(state->font);
}
int SdlFontRasterizer::Descent() const {
    return TTF_FontDescent(state->font);
}
int SdlFontRasterizer::LineSkip() const {
    return TTF_FontLineSkip(state->font);
}
bool SdlFontRasterizer::HasGlyph(char32_t c) const {
    return TTF_GlyphIsProvided32(state->font, Uint32(c)) != 0;
}

int SdlFontRasterizer::Kerning(char32_t previous, char32_t next) const {
    return TTF_GetFontKerningSizeGlyphs32(state->font, Uint32(previous), Uint32(next));
}

bool SdlFontRasterizer::Rasterize(char32_t c, Image& bitmap, GlyphMetrics& m) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(state->font, Uint32(c), &minx, &maxx, &miny, &maxy, &advance) != 0)
        return false;
    m.advance = advance;
    m.left = minx;
    m.top = maxy;
    // Emptied first, so a blank glyph or a failed render still returns true with its advance and
    // no pixels.
    bitmap = Image();
    if (maxx <= minx || maxy <= miny)
        return true; // a blank: metrics only
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(state->font, Uint32(c), SDL_Color{255, 255, 255, 255});
    if (!rendered)
        return true;
    // RGBA32 fixes the byte order in memory, which puts alpha at offset 3 of each pixel below.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!s)
        return true;
    // The surface holds the glyph somewhere in a line-high box; crop it to the ink. The ink's
    // top-left is placed at (minx, maxy) from the pen, which is where FreeType puts the bitmap.
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    // Starts as an inverted box; if no pixel has alpha, x1 stays -1 and the crop is skipped.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (px[y * s->pitch + x * 4 + 3] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 >= x0 && y1 >= y0) {
        // Bounds are inclusive: ink in columns 2 to 5 gives a width of 4.
        bitmap = Image(x1 - x0 + 1, y1 - y0 + 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                bitmap.SetPixel(x - x0, y - y0, Rgba8{255, 255, 255, px[y * s->pitch + x * 4 + 3]});
    }
    SDL_FreeSurface(s);
    m.width = bitmap.Width();
    m.height = bitmap.Height();
    return true;
}

void SdlFontRasterizer::Install() {
    Font::SetRasterizerFactory(&SdlFontRasterizer::Open);
}

void SdlFontRasterizer::ShutdownTtf() {
    // Quitting under an open font would break its later close. A later Open starts TTF again.
    if (openCount == 0 && TTF_WasInit())
        TTF_Quit();
}

} // namespace Engine
