/*
 * Turns characters into cropped coverage bitmaps and whole-pixel metrics. Open finds or loads the
 * Face for the given bytes, gives it a new Size and measures the line. Rasterizers of one font
 * share the Face through shared_ptr while the list of open faces holds weak pointers, so a face
 * closes with its last user. An FT_Face has one active size and one glyph slot, so size-dependent
 * calls go through Activate first, and Rasterize copies its result out before another glyph can
 * replace it.
 */
#include "engine/sdl/FreeTypeFontRasterizer.h"

#include "common/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {
// 26.6 fixed-point values to whole pixels.
int Floor26(FT_Pos v) {
    // The mask rounds towards minus infinity, also below zero: -70 becomes -128 and gives -2,
    // where a plain division would give -1.
    return int((v & -64) / 64);
}
int Ceil26(FT_Pos v) {
    // 70 becomes 133, masked to 128, and gives 2; -70 becomes -7, masked to -64, and gives -1. An
    // exact 64 stays 1.
    return int(((v + 63) & -64) / 64);
}

// Made with the first face and freed with the last one.
FT_Library library = nullptr;
int faceCount = 0;
} // namespace

struct FreeTypeFontRasterizer::Face {
    std::vector<uint8_t> bytes; // FreeType reads the face from here for its whole life
    FT_Face face = nullptr;

    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
        // The face is null after a failed load; FreeType then only returns an error, and the count
        // below still has to drop.
        FT_Done_Face(face); // with any size still attached
        if (--faceCount == 0) {
            FT_Done_FreeType(library);
            library = nullptr;
        }
    }
};

// The rasterizer declares its face before its size, so the size is destroyed first, while the
// FT_Face it belongs to is still open. Swapping those members would leave FT_Done_Size with a
// freed size.
struct FreeTypeFontRasterizer::Size {
    FT_Size size = nullptr; // belongs to the face, which outlives it
    ~Size() {
        if (size)
            FT_Done_Size(size);
    }
};

std::vector<std::weak_ptr<FreeTypeFontRasterizer::Face>>& FreeTypeFontRasterizer::OpenFaces() {
    static std::vector<std::weak_ptr<Face>> faces;
    return faces;
}

int FreeTypeFontRasterizer::OpenFaceCount() {
    return faceCount;
}

std::unique_ptr<FontRasterizer> FreeTypeFontRasterizer::Open(const std::vector<uint8_t>& bytes,
                                                             int pixelSize) {
    if (bytes.empty() || pixelSize < 1)
        return nullptr;
    std::shared_ptr<Face> face;
    auto& faces = OpenFaces();
    // Entries of closed faces are dropped here, so the list does not grow as fonts come and go.
    std::erase_if(faces, [](const std::weak_ptr<Face>& f) { return f.expired(); });
    for (const std::weak_ptr<Face>& weak : faces) {
        std::shared_ptr<Face> f = weak.lock();
        if (f && f->bytes.size() == bytes.size() &&
            std::memcmp(f->bytes.data(), bytes.data(), bytes.size()) == 0) {
            face = std::move(f);
            break;
        }
    }
    if (!face) {
        if (!library && FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            Cobaltine::LogError("[FreeTypeFontRasterizer] FreeType cannot start");
            return nullptr;
        }
        face = std::make_shared<Face>();
        // Must come before the load, which can fail: the destructor takes one off on that path
        // too, and a first face not counted would bring the count to -1 and leave the library
        // open.
        ++faceCount; // the face's destructor counts it out again, and frees the library with the last
        face->bytes = bytes;
        if (FT_New_Memory_Face(library, face->bytes.data(), FT_Long(face->bytes.size()), 0, &face->face) !=
            0) {
            face->face = nullptr;
            return nullptr;
        }
        // Listed only once loaded, so bytes that are not a font are never found as a shared face.
        faces.push_back(face);
    }
    auto size = std::make_unique<Size>();
    // A new size is not yet the active one. It is activated before FT_Set_Char_Size, which changes
    // the active size and would otherwise resize another rasterizer of this face.
    if (FT_New_Size(face->face, &size->size) != 0) {
        size->size = nullptr;
        return nullptr;
    }
    // A nominal size of pixelSize pixels at 72 dots per inch: pixelSize pixels to the em.
    if (FT_Activate_Size(size->size) != 0 ||
        FT_Set_Char_Size(face->face, 0, FT_F26Dot6(pixelSize) * 64, 0, 0) != 0)
        return nullptr;
    auto* r = new FreeTypeFontRasterizer(face, std::move(size));
    const FT_Face f = face->face;
    if (FT_IS_SCALABLE(f)) {
        // Converts font units to 26.6 pixels. At 20 pixels and 1000 units to the em, an ascender
        // of 810 is 16.2 pixels and gives 17; a descender of -210 is -4.2 and gives -4, so descent
        // keeps its negative sign.
        const FT_Fixed scale = f->size->metrics.y_scale;
        r->ascent = Ceil26(FT_MulFix(f->ascender, scale));
        r->descent = Ceil26(FT_MulFix(f->descender, scale));
        r->lineSkip = Ceil26(FT_MulFix(f->height, scale));
    } else {
        // A bitmap-only font has no outline to scale, so the line metrics are those of the
        // selected strike, already in 26.6.
        r->ascent = Ceil26(f->size->metrics.ascender);
        r->descent = Ceil26(f->size->metrics.descender);
        r->lineSkip = Ceil26(f->size->metrics.height);
    }
    return std::unique_ptr<FontRasterizer>(r);
}

FreeTypeFontRasterizer::FreeTypeFontRasterizer(std::shared_ptr<Face> f, std::unique_ptr<Size> s)
    : face(std::move(f)), size(std::move(s)) {}

FreeTypeFontRasterizer::~FreeTypeFontRasterizer() = default;

bool FreeTypeFontRasterizer::Activate() const {
    return face->face->size == size->size || FT_Activate_Size(size->size) == 0;
}

bool FreeTypeFontRasterizer::HasGlyph(char32_t c) const {
    // Index 0 is the font's missing glyph, which Rasterize refuses as well.
    return FT_Get_Char_Index(face->face, FT_ULong(c)) != 0;
}

int FreeTypeFontRasterizer::Kerning(char32_t previous, char32_t next) const {
    const FT_Face f = face->face;
    // Kerning is scaled to the active size, so another size left active would give the wrong
    // distance.
    if (!FT_HAS_KERNING(f) || !Activate())
        return 0;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(f, FT_Get_Char_Index(f, FT_ULong(previous)), FT_Get_Char_Index(f, FT_ULong(next)),
                       FT_KERNING_DEFAULT, &delta) != 0)
        return 0;
    // The default mode fits the distance to the grid, so the shift loses no fraction: -128 gives
    // -2 pixels.
    return int(delta.x >> 6);
}

bool FreeTypeFontRasterizer::Rasterize(char32_t c, Image& bitmap, GlyphMetrics& m) {
    const FT_Face f = face->face;
    const FT_UInt index = FT_Get_Char_Index(f, FT_ULong(c));
    if (index == 0 || !Activate() || FT_Load_Glyph(f, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0)
        return false;
    const FT_Glyph_Metrics& gm = f->glyph->metrics;
    m.left = Floor26(gm.horiBearingX);
    m.top = Floor26(gm.horiBearingY);
    m.advance = Ceil26(gm.horiAdvance);
    // Set before the early returns, so a blank such as a space comes back as true with its
    // advance, no size and an empty image.
    m.width = m.height = 0;
    bitmap = Image();
    if (Ceil26(gm.width) <= 0 || Ceil26(gm.height) <= 0 ||
        FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return true; // a blank: metrics only
    const FT_Bitmap& b = f->glyph->bitmap;
    const bool gray = b.pixel_mode == FT_PIXEL_MODE_GRAY, mono = b.pixel_mode == FT_PIXEL_MODE_MONO;
    if ((!gray && !mono) || !b.buffer)
        return true;
    // The pitch steps one row down; the top row is last in memory when it is negative.
    const int w = int(b.width), h = int(b.rows);
    const uint8_t* top = b.pitch < 0 ? b.buffer + size_t(h - 1) * size_t(-b.pitch) : b.buffer;
    // Reads one pixel as 0 to 255. Mono rows pack eight pixels to a byte, leftmost in the highest
    // bit: x = 10 is bit 5 of byte 1.
    auto coverage = [&](int x, int y) -> uint8_t {
        const uint8_t* row = top + std::ptrdiff_t(y) * b.pitch;
        return gray ? row[x] : ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0;
    };
    // The box starts inside out; the first inked pixel sets all four edges, and without ink x1
    // stays -1, which the test after the loop catches.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (coverage(x, y) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < x0)
        return true;
    bitmap = Image(x1 - x0 + 1, y1 - y0 + 1);
    Rgba8* out = bitmap.Data();
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            *out++ = Rgba8{255, 255, 255, coverage(x, y)};
    m.width = bitmap.Width();
    m.height = bitmap.Height();
    return true;
}

// Only registers the factory; FreeType itself starts when Open loads its first face.
void FreeTypeFontRasterizer::Install() {
    Font::SetRasterizerFactory(&FreeTypeFontRasterizer::Open);
}

} // namespace Engine
