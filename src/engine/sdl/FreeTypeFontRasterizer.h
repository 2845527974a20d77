#pragma once
// FontRasterizer over FreeType. A font file is opened once, as one FreeType face over a copy of its
// bytes, and every pixel size of it is a size object of that face (made when the size is first
// asked for, activated before each use): a dozen sizes at start open and parse the file once, and a
// glyph is loaded and rendered straight into its coverage bitmap, with no text surface around it.
//
// Glyphs are hinted lightly (vertical only) and rendered with 8-bit coverage. A glyph's metrics are
// its outline's box on the pixel grid (left and top rounded down, width and height up), its advance
// rounded up; the bitmap is the rendered coverage cropped to its ink, whose top-left sits at (left,
// top) from the pen. Kerning is the font's kerning table on the grid (zero when it has none).
//
// Main thread only. The face lives while a rasterizer of it does.
#include "engine/gfx/Font.h"

#include <memory>
#include <vector>

namespace Engine {

class FreeTypeFontRasterizer final : public FontRasterizer {
public:
    // None when FreeType cannot start or the bytes are not a font. Bytes equal to those of a face
    // open now share that face.
    static std::unique_ptr<FontRasterizer> Open(const std::vector<uint8_t>& bytes, int pixelSize);
    ~FreeTypeFontRasterizer() override;

    int Ascent() const override { return ascent; }
    int Descent() const override { return descent; }
    int LineSkip() const override { return lineSkip; }
    bool HasGlyph(char32_t c) const override;
    bool Rasterize(char32_t c, Image& bitmap, GlyphMetrics& metrics) override;
    int Kerning(char32_t previous, char32_t next) const override;

    // Installs Open as the Font rasterizer factory.
    static void Install();
    // Faces open now (each font file once, whatever the number of its sizes).
    static int OpenFaceCount();

private:
    struct Face;
    struct Size;
    FreeTypeFontRasterizer(std::shared_ptr<Face> face, std::unique_ptr<Size> size);
    // Makes this rasterizer's size the face's active one; false when FreeType refuses.
    bool Activate() const;
    // The faces open now, to share between the sizes of one font file.
    static std::vector<std::weak_ptr<Face>>& OpenFaces();

    std::shared_ptr<Face> face;
    std::unique_ptr<Size> size;
    int ascent = 0, descent = 0, lineSkip = 0;
};

} // namespace Engine
