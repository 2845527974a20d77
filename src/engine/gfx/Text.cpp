/*
 * Turns a UTF-8 string into textured glyph quads, six vertices per code point, and caches that
 * stream until something it depends on changes. Setters store a value and mark the vertices dirty;
 * the work is done in GlyphStream, called for the mesh and for PreferredSize. It gets the font,
 * rasterises the glyphs and runs Layout when the key differs; MeshFromStream then makes triangles
 * of the stream. The font pointer is borrowed from a cache that can be cleared, so it is paired
 * with the cache generation and not dereferenced once the two disagree.
 */
#include "engine/gfx/Text.h"

#include "common/Utf.h"
#include "engine/gfx/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

using Cobaltine::RectF;
using Cobaltine::RgbaColor;
using Cobaltine::Vec2;
using Cobaltine::Vec3;

namespace {
// Gives one element per code point, so an index into the result is also the index of a character's
// six vertices in the stream.
std::u32string Decode(const std::string& utf8) {
    const std::u16string units = Cobaltine::Utf::ToUtf16(utf8);
    std::u32string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (Cobaltine::Utf::IsHighSurrogate(u) && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // For example, the pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            out.push_back(0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else if (Cobaltine::Utf::IsSurrogate(u)) {
            // A surrogate without its partner becomes the replacement character, so it still takes
            // one place in the stream.
            out.push_back(0xFFFD);
        } else {
            out.push_back(u);
        }
    }
    return out;
}

bool IsBreakSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

struct Line {
    size_t begin = 0, end = 0; // code point range, end exclusive (a line break char is not inside)
    int width = 0;             // pixels, without trailing spaces
};
} // namespace

Text::Text() = default;

Text::~Text() {
    // After ClearCache the watched font is already freed, so the generation is compared before the
    // pointer is touched.
    if (watched && watchedGeneration == Font::CacheGeneration())
        watched->OnAtlasGrown().Remove(watchToken);
}

void Text::SetText(std::string utf8) {
    if (utf8 == text)
        return;
    text = std::move(utf8);
    SetVerticesDirty();
}

void Text::SetFont(std::string resourcePath) {
    if (resourcePath == fontPath)
        return;
    fontPath = std::move(resourcePath);
    SetVerticesDirty();
}

void Text::SetFontSize(float size) {
    // Clamping before the comparison keeps repeated negative sizes from dirtying the mesh. At size
    // 0 CurrentFont gives no font.
    size = std::max(0.0f, size);
    if (size == fontSize)
        return;
    fontSize = size;
    SetVerticesDirty();
}

void Text::SetAlignment(TextAnchor a) {
    if (a == alignment)
        return;
    alignment = a;
    SetVerticesDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    if (m == horizontalOverflow)
        return;
    horizontalOverflow = m;
    SetVerticesDirty();
}

void Text::SetVerticalOverflow(VerticalWrapMode m) {
    if (m == verticalOverflow)
        return;
    verticalOverflow = m;
    SetVerticesDirty();
}

void Text::SetLineSpacing(float s) {
    if (s == lineSpacing)
        return;
    lineSpacing = s;
    SetVerticesDirty();
}

float Text::PixelsPerUnit() const {
    if (!HasObject())
        return 1;
    const Canvas* canvas = Canvas::Of(Object());
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

int Text::PixelSize() const {
    // Rasterises at the size seen on screen: font size 14 at canvas scale 1.1 is 15.4, so 15
    // pixels. Layout scales the difference back out.
    return std::max(1, int(std::lround(fontSize * PixelsPerUnit())));
}

Font* Text::CurrentFont() const {
    if (fontSize <= 0 || fontPath.empty())
        return nullptr;
    const int px = PixelSize();
    if (watched && watchedGeneration == Font::CacheGeneration() && watched->PixelSize() == px &&
        watched->ResourcePath() == fontPath)
        return watched; // the common case, every frame: no cache lookup
    Font* f = Font::Get(fontPath, px);
    WatchFont(f);
    return f;
}

void Text::WatchFont(Font* f) const {
    const uint64_t generation = Font::CacheGeneration();
    // Both values must match: after a cache clear, a new font could have the same address as the
    // old one and would still need a new callback.
    if (f == watched && generation == watchedGeneration)
        return;
    if (watched && watchedGeneration == generation)
        watched->OnAtlasGrown().Remove(watchToken);
    watched = f;
    watchedGeneration = generation;
    watchToken = 0;
    if (f) {
        // Texture coordinates laid out before the growth are stale: lay out again before drawing.
        auto* self = const_cast<Text*>(this);
        // The callback holds a raw pointer to this object, so it has to be removed on a change of
        // font and in the destructor.
        watchToken = f->OnAtlasGrown().Add([self] { self->SetVerticesDirty(); });
    }
}

// Returns a counter that moves when the font, the cache generation or the atlas version differs
// from the last call, so a caller can compare one number to detect stale glyph coordinates.
uint64_t Text::MeshInputs() const {
    const Font* f = CurrentFont();
    const FontState now{f, Font::CacheGeneration(), f ? f->AtlasVersion() : 0};
    if (!(now == seenFont)) {
        seenFont = now;
        ++fontChanges;
    }
    return fontChanges;
}

Texture* Text::MainTexture() const {
    Font* f = CurrentFont();
    return f ? &f->Atlas() : nullptr;
}

// The key gathers the values the layout was made from; while it equals the stored one, the old
// stream is returned without new layout work.
const std::vector<UIVertex>& Text::GlyphStream() {
    Font* font = CurrentFont();
    LayoutKey key;
    key.text = text;
    key.font = fontPath;
    key.pixelSize = PixelSize();
    key.fontSize = fontSize;
    key.lineSpacing = lineSpacing;
    const RectTransform* rt = GetRectTransform();
    key.size = rt ? rt->Rect().Size() : Vec2();
    key.alignment = alignment;
    key.horizontal = horizontalOverflow;
    key.vertical = verticalOverflow;
    key.color = Color();
    key.fontGeneration = Font::CacheGeneration();
    if (font) {
        // Rasterise every glyph first: the atlas may grow meanwhile, and the texture coordinates
        // must all be computed against its final size.
        for (char32_t c : Decode(text))
            font->GetGlyph(c);
        // Read after the rasterising loop, so that growth caused by this very text is already
        // counted in the key.
        key.atlasVersion = font->AtlasVersion();
    }
    // Without hasLayout, a first key equal to the default one would skip the first layout.
    if (!hasLayout || !(key == layoutKey))
        Layout(font, key);
    return stream;
}

Vec2 Text::PreferredSize() {
    GlyphStream();
    return preferred;
}

// Works in whole font pixels for advances and line widths, and converts to local units with s when
// placing vertices.
void Text::Layout(Font* font, const LayoutKey& key) {
    ++layoutCount;
    hasLayout = true;
    layoutKey = key;
    stream.clear();
    preferred = Vec2();
    const std::u32string chars = Decode(key.text);
    const RectTransform* rt = GetRectTransform();
    const RectF r = rt ? rt->Rect() : RectF();
    if (!font || chars.empty()) {
        // With no font, each character still gets six vertices, all at the rect's top left corner,
        // so the stream length keeps matching the text.
        stream.assign(chars.size() * 6, UIVertex{Vec3(r.x, r.YMax(), 0), key.color, Vec2()});
        return;
    }
    // Font pixels to local units; exact for the requested size even though pixel sizes are whole.
    const float s = key.fontSize / float(key.pixelSize);

    // Pen advance of each character, kerning with the previous one included.
    std::vector<int> advance(chars.size(), 0);
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == U'\n')
            continue;
        const Font::Glyph* g = font->GetGlyph(chars[i]);
        advance[i] = g ? g->metrics.advance : 0;
        if (i > 0 && chars[i - 1] != U'\n')
            advance[i] += font->Kerning(chars[i - 1], chars[i]);
    }

    // Lines: break at '\n', and (wrapping) at the last space before the width runs out, or inside
    // a word that alone is wider than the rect.
    const bool wrap = key.horizontal == HorizontalWrapMode::Wrap && r.width > 0;
    // The rect's width in font pixels: width 140 with s = 14/15 gives 150. s is above zero because
    // a font is only present for a positive font size.
    const float limit = r.width / s;
    std::vector<Line> lines;
    // Remembers the pen at the last non-space, so trailing spaces do not shift centred or
    // right-aligned lines. A line of spaces alone has width 0.
    auto trimmedWidth = [&](size_t b, size_t e) {
        int w = 0, trimmed = 0;
        for (size_t i = b; i < e; ++i) {
            w += advance[i];
            if (!IsBreakSpace(chars[i]))
                trimmed = w;
        }
        return trimmed;
    };
    size_t lineStart = 0;
    int pen = 0;
    size_t lastSpace = SIZE_MAX;
    // Runs one step past the last character to close the final line. There is thus at least one
    // line, and text ending in a line break gets an empty last one.
    for (size_t i = 0; i <= chars.size(); ++i) {
        if (i == chars.size() || chars[i] == U'\n') {
            lines.push_back({lineStart, i, trimmedWidth(lineStart, i)});
            lineStart = i + 1;
            pen = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        // Spaces may hang over the edge without causing a break. The i > lineStart test keeps at
        // least one character on a line, even one wider than the rect. With advances of 10 and a
        // limit of 50, "aaa bbb" overflows at the second b (50 + 10) and breaks after the space,
        // giving "aaa " and "bbb".
        if (wrap && !IsBreakSpace(chars[i]) && float(pen + advance[i]) > limit && i > lineStart) {
            size_t breakAt = lastSpace != SIZE_MAX ? lastSpace + 1 : i;
            lines.push_back({lineStart, breakAt, trimmedWidth(lineStart, breakAt)});
            lineStart = breakAt;
            pen = 0;
            // The part of the word already passed moves to the new line, so its advances are
            // summed again; in the example above the pen restarts at 10.
            for (size_t k = lineStart; k < i; ++k)
                pen += advance[k];
            lastSpace = SIZE_MAX;
        }
        if (IsBreakSpace(chars[i]))
            lastSpace = i;
        pen += advance[i];
    }

    const float ascent = float(font->Ascent()), descent = float(font->Descent());
    const float lineStep = float(font->LineSkip()) * key.lineSpacing;
    const float blockHeight = ascent - descent + lineStep * float(lines.size() - 1);
    int widest = 0;
    for (const Line& l : lines)
        widest = std::max(widest, l.width);
    // Measured from the lines as broken, so with wrapping on it depends on the rect's present
    // width.
    preferred = Vec2(float(widest) * s, blockHeight * s);

    // The alignment value is read as a three by three grid: 5 gives column 2 and row 1,
    // right-aligned and vertically centred.
    const int column = int(key.alignment) % 3, row = int(key.alignment) / 3;
    float top = r.YMax(); // local y of the block's top
    if (row == 1)
        top = r.y + r.height * 0.5f + blockHeight * s * 0.5f;
    else if (row == 2)
        top = r.y + blockHeight * s;

    stream.assign(chars.size() * 6, UIVertex{Vec3(r.x, top, 0), key.color, Vec2()});
    // Lines must be placed in order. The code after the inner loop also moves the character at
    // line.end, which for a wrapped line is the first character of the next one; the next pass
    // then gives it its proper place.
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        const float baseline = top - (ascent + lineStep * float(li)) * s;
        // Truncation drops a whole line once its descent falls below the rect. The 0.01 tolerance
        // keeps a line that misses only by rounding.
        const bool cut = key.vertical == VerticalWrapMode::Truncate && baseline + descent * s < r.y - 0.01f;
        float x = r.x;
        if (column == 1)
            x = r.x + (r.width - float(line.width) * s) * 0.5f;
        else if (column == 2)
            x = r.XMax() - float(line.width) * s;
        int penX = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            UIVertex* q = &stream[i * 6];
            const Font::Glyph* g = chars[i] == U'\n' ? nullptr : font->GetGlyph(chars[i]);
            const float px = x + float(penX) * s;
            penX += advance[i];
            // Characters with nothing to draw collapse to a single point at the pen, which keeps
            // the stream's six-per-character indexing intact.
            if (cut || !g || g->metrics.width == 0 || g->metrics.height == 0) {
                for (int k = 0; k < 6; ++k)
                    q[k].position = Vec3(px, baseline, 0);
                continue;
            }
            const float x0 = px + float(g->metrics.left) * s, x1 = x0 + float(g->metrics.width) * s;
            // A glyph with top 9 and height 11 spans from 9 pixels above the baseline to 2 below
            // it.
            const float y1 = baseline + float(g->metrics.top) * s, y0 = y1 - float(g->metrics.height) * s;
            const RectF uv = font->AtlasUv(g->atlasRect);
            const UIVertex tl{Vec3(x0, y1, 0), key.color, Vec2(uv.x, uv.YMax())};
            const UIVertex tr{Vec3(x1, y1, 0), key.color, Vec2(uv.XMax(), uv.YMax())};
            const UIVertex br{Vec3(x1, y0, 0), key.color, Vec2(uv.XMax(), uv.y)};
            const UIVertex bl{Vec3(x0, y0, 0), key.color, Vec2(uv.x, uv.y)};
            // Two triangles that share the diagonal from top left to bottom right.
            q[0] = tl;
            q[1] = tr;
            q[2] = br;
            q[3] = br;
            q[4] = bl;
            q[5] = tl;
        }
        // A line-break character sits at the end of its line.
        if (line.end < chars.size())
            for (int k = 0; k < 6; ++k)
                stream[line.end * 6 + size_t(k)].position = Vec3(x + float(penX) * s, baseline, 0);
    }
}

// Appends to whatever the mesh already holds. One or two leftover vertices at the end of the input
// are ignored.
void Text::MeshFromStream(std::span<const UIVertex> in, UIMesh& mesh) {
    mesh.vertices.reserve(mesh.vertices.size() + in.size());
    for (size_t i = 0; i + 2 < in.size(); i += 3) {
        const Vec3 a = in[i].position, b = in[i + 1].position, c = in[i + 2].position;
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // An exact comparison is enough for collapsed characters, since their vertices share one
        // position and the differences are exactly zero.
        if (area == 0)
            continue;
        // Taken before the insert, so the indices point at the three vertices about to be added.
        const uint32_t base = uint32_t(mesh.vertices.size());
        mesh.vertices.insert(mesh.vertices.end(), in.begin() + long(i), in.begin() + long(i) + 3);
        mesh.AddTriangle(base, base + 1, base + 2);
    }
}

void Text::OnPopulateMesh(UIMesh& mesh) {
    MeshFromStream(GlyphStream(), mesh);
}

} // namespace Engine
