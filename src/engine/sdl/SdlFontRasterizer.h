#pragma once
// FontRasterizer over SDL2_ttf. Opens the font from bytes in memory (kept alive here, because
// SDL_ttf reads from them lazily) at one pixel size. TTF is initialised on first use and shut down
// by ShutdownTtf once every rasterizer is gone. Main thread only.
#include "engine/gfx/Font.h"

#include <memory>
#include <vector>

namespace Engine {

class SdlFontRasterizer final : public FontRasterizer {
public:
    // None when TTF cannot start or the bytes are not a font.
    static std::unique_ptr<FontRasterizer> Open(const std::vector<uint8_t>& bytes, int pixelSize);
    ~SdlFontRasterizer() override;

    int Ascent() const override;
    int Descent() const override;
    int LineSkip() const override;
    bool HasGlyph(char32_t c) const override;
    bool Rasterize(char32_t c, Image& bitmap, GlyphMetrics& metrics) override;
    int Kerning(char32_t previous, char32_t next) const override;

    // Installs Open as the Font rasterizer factory.
    static void Install();
    // Closes TTF when no rasterizer is open any more (call after Font::ClearCache).
    static void ShutdownTtf();

private:
    struct State;
    explicit SdlFontRasterizer(std::unique_ptr<State> state);
    std::unique_ptr<State> state;
};

} // namespace Engine
