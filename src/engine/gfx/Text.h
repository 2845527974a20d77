#pragma once
// The text label: a UTF-8 string in a font from the packaged resources at a size, colour,
// alignment, wrapping and overflow. Glyphs come from the font's atlas (MainTexture), rasterised at
// the font size times the canvas scale factor so they are drawn one texel per screen pixel.
//
// Layout is cached: it runs again only when the string, font, size, rect size, alignment, overflow,
// line spacing, colour or the atlas (when it grows) changes. GlyphStream() is the layout as a
// triangle stream: for each character of the string (code point i), six vertices at entries
// 6i .. 6i+5, in the order top-left, top-right, bottom-right, bottom-right, bottom-left, top-left
// of the character's quad, with atlas texture coordinates and the label's colour. Characters that
// draw no ink (spaces, line breaks, glyphs the font lacks, lines cut off by truncation) get a quad
// of zero size at the pen, so the numbering always holds.
//
// Positions are in the rect's local space (pivot origin, y up, canvas units).
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
// Wrap: lines break at spaces (or inside a word longer than the rect) to fit the rect's width.
enum class HorizontalWrapMode { Wrap, Overflow };
// Truncate: lines that do not fit in the rect's height are not drawn.
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
public:
    static constexpr const char* DefaultFont = "fonts/Quicksand-Bold.ttf";

    Text();
    ~Text() override;

    const std::string& GetText() const { return text; }
    void SetText(std::string utf8);
    // A resource path of a TrueType font.
    const std::string& FontPath() const { return fontPath; }
    void SetFont(std::string resourcePath);
    // Canvas units (the glyphs' em size at canvas scale factor 1).
    float FontSize() const { return fontSize; }
    void SetFontSize(float size);
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor a);
    HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode VerticalOverflow() const { return verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m);
    // Multiplies the font's line height.
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float s);

    // The font atlas (null when the font cannot be opened).
    Texture* MainTexture() const override;
    // The font at the pixel size used now; none when it cannot be opened.
    Font* CurrentFont() const;

    // The cached layout (see the file comment).
    const std::vector<UIVertex>& GlyphStream();
    // Size of the laid-out text without wrapping, in local units.
    Cobaltine::Vec2 PreferredSize();
    // Times the layout actually ran (caching is observable).
    int LayoutCount() const { return layoutCount; }

    // Fills mesh with one triangle per three consecutive vertices of stream; zero-area triangles
    // are left out.
    // Appends to what mesh holds already.
    static void MeshFromStream(std::span<const UIVertex> stream, UIMesh& mesh);

protected:
    void OnPopulateMesh(UIMesh& mesh) override;
    // Changes with the font the glyphs come from (its pixel size follows the canvas scale, so a
    // window resize changes it) and with every growth of its atlas: texture coordinates are only
    // good for the atlas they were computed against.
    uint64_t MeshInputs() const override;

private:
    struct LayoutKey {
        std::string text, font;
        int pixelSize = 0;
        float fontSize = 0, lineSpacing = 0;
        Cobaltine::Vec2 size;
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
        VerticalWrapMode vertical = VerticalWrapMode::Truncate;
        Cobaltine::RgbaColor color;
        uint64_t atlasVersion = 0, fontGeneration = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    float PixelsPerUnit() const;
    int PixelSize() const;
    void Layout(Font* font, const LayoutKey& key);
    void WatchFont(Font* font) const;

    std::string text;
    std::string fontPath = DefaultFont;
    float fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;

    bool hasLayout = false;
    LayoutKey layoutKey;
    std::vector<UIVertex> stream;
    Cobaltine::Vec2 preferred;
    int layoutCount = 0;
    // The font whose atlas growth marks this label dirty, and the subscription.
    mutable Font* watched = nullptr;
    mutable uint64_t watchedGeneration = 0;
    mutable uint64_t watchToken = 0;
    // The font state seen last by MeshInputs, and a counter bumped whenever it changes.
    struct FontState {
        const Font* font = nullptr;
        uint64_t generation = 0, atlasVersion = 0;
        bool operator==(const FontState&) const = default;
    };
    mutable FontState seenFont;
    mutable uint64_t fontChanges = 0;
};

} // namespace Engine
