#pragma once
// A font from the packaged resources at one pixel size, with a glyph atlas texture that fills on
// demand. Glyphs are rasterised by a FontRasterizer (the backend supplies one over SDL2_ttf through
// SetRasterizerFactory), so this layer stays free of SDL.
//
// Glyph metrics are in pixels of this font size, relative to the pen on the baseline, y-up:
// a glyph's ink spans x in [left, left + width) and y in (top - height, top].
//
// Fonts are cached per (resource path, pixel size) for the life of the process (or until
// ClearCache); callers hold plain pointers. Main thread only.
#include "common/Callback.h"
#include "common/Types.h"
#include "engine/Image.h"
#include "engine/gfx/Texture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

struct GlyphMetrics {
    int left = 0;  // ink left edge from the pen
    int top = 0;   // ink top edge above the baseline
    int width = 0; // ink size in pixels (0 for blanks such as the space)
    int height = 0;
    int advance = 0; // pen advance to the next glyph
};

// Turns font bytes into glyph bitmaps. One rasterizer serves one font at one pixel size.
class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;
    virtual int Ascent() const = 0;   // pixels above the baseline, positive
    virtual int Descent() const = 0;  // pixels below the baseline, negative or zero
    virtual int LineSkip() const = 0; // baseline-to-baseline distance
    virtual bool HasGlyph(char32_t c) const = 0;
    // The glyph's coverage as white texels with alpha, cropped to its ink, and its metrics (the
    // bitmap's size equals width x height). False when the font lacks the glyph.
    virtual bool Rasterize(char32_t c, Image& bitmap, GlyphMetrics& metrics) = 0;
    // Extra pen advance between two glyphs (usually zero or negative).
    virtual int Kerning(char32_t previous, char32_t next) const = 0;
};

// Makes a rasterizer for font bytes at a pixel size; none when the bytes are not a font.
using FontRasterizerFactory =
    std::function<std::unique_ptr<FontRasterizer>(const std::vector<uint8_t>& bytes, int pixelSize)>;

class Font {
public:
    struct Glyph {
        GlyphMetrics metrics;
        TexelRect atlasRect; // texels of the atlas, rows top first
    };

    // The cached font for a resource at a pixel size (clamped to 1..1024). When that resource is
    // missing or is not a font, another packaged font stands in (the first of fonts/*.ttf that
    // opens, by name), with a warning once; its ResourcePath() tells which. None, with an error log
    // "[Font] ...", when no font opens or no rasterizer is set.
    static Font* Get(std::string_view resourcePath, int pixelSize);
    // Folder of the packaged fonts that stand in for a missing one.
    static constexpr const char* FontFolder = "fonts";
    static void SetRasterizerFactory(FontRasterizerFactory factory);
    static bool HasRasterizerFactory();
    // Frees every cached font (their atlases with them). Pointers handed out become invalid.
    static void ClearCache();
    // Increases on every ClearCache: a holder of a Font pointer compares it to know the pointer
    // is still good.
    static uint64_t CacheGeneration();

    Font(std::string resourcePath, int pixelSize, std::unique_ptr<FontRasterizer> rasterizer);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& ResourcePath() const { return resourcePath; }
    int PixelSize() const { return pixelSize; }
    int Ascent() const;
    int Descent() const;
    int LineSkip() const;

    // The glyph, rasterised into the atlas on first use; none when the font lacks it.
    const Glyph* GetGlyph(char32_t c);
    int Kerning(char32_t previous, char32_t next) const;

    // The atlas: white glyph coverage in alpha on transparent texels. A generated texture made from
    // the glyph bitmaps, so the mostly empty atlas is held once, by the renderer.
    Texture& Atlas() { return *atlas; }
    // Texture coordinates of an atlas rect's corners: (u0, v0) bottom-left, (u1, v1) top-right.
    Cobaltine::RectF AtlasUv(const TexelRect& r) const;
    // Increases whenever the atlas grows; texture coordinates computed before are stale then.
    uint64_t AtlasVersion() const { return atlasVersion; }
    // Raised after the atlas grew; text graphics rebuild their meshes.
    Cobaltine::Callback<>& OnAtlasGrown() { return atlasGrown; }

private:
    bool Place(int w, int h, TexelRect& out);
    void Grow();
    // The atlas's rows firstRow .. (the atlas texture's generator).
    void AtlasRows(Image& rows, int firstRow) const;

    struct Placed {
        TexelRect rect; // where the bitmap sits in the atlas
        Image bitmap;
    };

    std::string resourcePath;
    int pixelSize;
    std::unique_ptr<FontRasterizer> rasterizer;
    std::vector<Placed> placed; // every glyph bitmap in the atlas, in shelf order (rows top first)
    std::unique_ptr<Texture> atlas;
    std::unordered_map<char32_t, Glyph> glyphs;
    std::unordered_map<char32_t, bool> missing;
    // Shelf packer state: glyphs fill rows left to right; a row is as tall as its tallest glyph.
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    uint64_t atlasVersion = 1;
    Cobaltine::Callback<> atlasGrown;
};

} // namespace Engine
