#include "engine/gfx/Font.h"

#include "common/Log.h"
#include "engine/Resources.h"

#include <algorithm>
#include <map>
#include <set>

namespace Engine {

namespace {
// Transparent texels kept around each glyph so bilinear sampling never picks up a neighbour.
constexpr int GlyphPadding = 1;
constexpr int MaxAtlasSide = 4096;

FontRasterizerFactory& Factory() {
    static FontRasterizerFactory f;
    return f;
}
std::map<std::pair<std::string, int>, std::unique_ptr<Font>>& Cache() {
    static std::map<std::pair<std::string, int>, std::unique_ptr<Font>> c;
    return c;
}
// Requested paths whose stand-in was announced (once per path, whatever the size).
std::set<std::string>& WarnedStandIns() {
    static std::set<std::string> w;
    return w;
}
// Requested (path, size) -> the stand-in font opened for it (owned by Cache()).
std::map<std::pair<std::string, int>, Font*>& StandIns() {
    static std::map<std::pair<std::string, int>, Font*> s;
    return s;
}
std::map<std::pair<std::string, int>, bool>& Failed() {
    static std::map<std::pair<std::string, int>, bool> f;
    return f;
}
// The bytes of each font file read, by file path: every pixel size of a font opens from the same
// file (a dozen sizes at start), which is read once. Cleared with the font cache.
std::map<std::string, std::vector<uint8_t>>& FileBytes() {
    static std::map<std::string, std::vector<uint8_t>> bytes;
    return bytes;
}
// The bytes of a font resource; none when it cannot be read (not kept: it may appear later).
const std::vector<uint8_t>* FileBytesOf(const std::string& resourcePath) {
    const auto path = Resources::PathOf(resourcePath);
    if (!path)
        return nullptr;
    if (auto it = FileBytes().find(*path); it != FileBytes().end())
        return &it->second;
    auto bytes = Resources::ReadBytes(resourcePath);
    if (!bytes)
        return nullptr;
    return &FileBytes().emplace(*path, std::move(*bytes)).first->second;
}
// The atlas starts at least 256 texels and two glyphs wide, and one shelf of glyphs tall; it doubles
// in height as shelves are added (see Grow). The texels made, cleared and uploaded are then at most
// about twice those the glyphs use, where a square start made a label of a dozen glyphs upload a
// 256 x 256 texture. (Sides need not be powers of two: every backend takes any size.)
int InitialAtlasWidth(int pixelSize) {
    int side = 256;
    while (side < MaxAtlasSide && side < pixelSize * 2)
        side *= 2;
    return side;
}
int InitialAtlasHeight(int lineHeight, int width) {
    return std::clamp(lineHeight + 2 * GlyphPadding, 8, width);
}
} // namespace

void Font::SetRasterizerFactory(FontRasterizerFactory factory) {
    Factory() = std::move(factory);
    Failed().clear();
}
bool Font::HasRasterizerFactory() {
    return bool(Factory());
}

namespace {
uint64_t& Generation() {
    static uint64_t g = 1;
    return g;
}
} // namespace

uint64_t Font::CacheGeneration() {
    return Generation();
}

void Font::ClearCache() {
    ++Generation();
    StandIns().clear();
    WarnedStandIns().clear();
    Cache().clear();
    Failed().clear();
    FileBytes().clear();
}

namespace {
// The font at exactly this resource, cached; none (with the reason in why) when it cannot open.
Font* Open(const std::pair<std::string, int>& key, std::string& why) {
    if (auto it = Cache().find(key); it != Cache().end())
        return it->second.get();
    const std::vector<uint8_t>* bytes = FileBytesOf(key.first);
    if (!bytes) {
        why = "No such font resource";
        return nullptr;
    }
    auto rasterizer = Factory()(*bytes, key.second);
    if (!rasterizer) {
        why = "Not a readable font";
        return nullptr;
    }
    auto font = std::make_unique<Font>(key.first, key.second, std::move(rasterizer));
    Font* raw = font.get();
    Cache()[key] = std::move(font);
    return raw;
}
} // namespace

Font* Font::Get(std::string_view resourcePath, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    auto key = std::make_pair(std::string(resourcePath), pixelSize);
    if (auto it = Cache().find(key); it != Cache().end())
        return it->second.get();
    if (auto it = StandIns().find(key); it != StandIns().end())
        return it->second;
    if (Failed().count(key))
        return nullptr; // reported once already
    Failed()[key] = true;
    if (!Factory()) {
        Cobaltine::LogError("[Font] No font rasterizer is set; cannot open " + key.first);
        return nullptr;
    }
    std::string why;
    if (Font* font = Open(key, why)) {
        Failed().erase(key);
        return font;
    }
    // Text in another packaged font beats no text at all.
    for (const std::string& other : Resources::List(FontFolder, ".ttf")) {
        if (other == key.first)
            continue;
        std::string otherWhy;
        if (Font* font = Open({other, pixelSize}, otherWhy)) {
            Failed().erase(key);
            StandIns()[key] = font;
            if (WarnedStandIns().insert(key.first).second)
                Cobaltine::LogWarning("[Font] " + why + ": " + key.first + "; " + other +
                                      " is used instead.");
            return font;
        }
    }
    Cobaltine::LogError("[Font] " + why + ": " + key.first + ", and no other font in " +
                        std::string(FontFolder) + "/ of the resources opens.");
    return nullptr;
}

Font::Font(std::string path, int size, std::unique_ptr<FontRasterizer> r)
    : resourcePath(std::move(path)), pixelSize(size), rasterizer(std::move(r)) {
    const int width = InitialAtlasWidth(pixelSize);
    const int height = InitialAtlasHeight(rasterizer->Ascent() - rasterizer->Descent(), width);
    atlas = std::make_unique<Texture>(width, height, TextureFormat::Rgba32,
                                      [this](Image& rows, int firstRow) { AtlasRows(rows, firstRow); });
    atlas->SetName("font atlas " + resourcePath + " " + std::to_string(pixelSize));
    atlas->SetFilter(TextureFilter::Bilinear);
}

Font::~Font() = default;

int Font::Ascent() const {
    return rasterizer->Ascent();
}
int Font::Descent() const {
    return rasterizer->Descent();
}
int Font::LineSkip() const {
    return rasterizer->LineSkip();
}
int Font::Kerning(char32_t previous, char32_t next) const {
    return rasterizer->Kerning(previous, next);
}

const Font::Glyph* Font::GetGlyph(char32_t c) {
    if (auto it = glyphs.find(c); it != glyphs.end())
        return &it->second;
    if (missing.count(c))
        return nullptr;
    Image bitmap;
    GlyphMetrics m;
    if (!rasterizer->HasGlyph(c) || !rasterizer->Rasterize(c, bitmap, m)) {
        missing[c] = true;
        return nullptr;
    }
    Glyph g;
    g.metrics = m;
    if (!bitmap.Empty()) {
        TexelRect r;
        if (!Place(bitmap.Width(), bitmap.Height(), r)) {
            Cobaltine::LogError("[Font] Glyph atlas is full for " + resourcePath);
            missing[c] = true;
            return nullptr;
        }
        g.atlasRect = r;
    }
    g.metrics.width = bitmap.Width();
    g.metrics.height = bitmap.Height();
    if (!bitmap.Empty()) {
        placed.push_back({g.atlasRect, std::move(bitmap)});
        atlas->Apply();
    }
    return &glyphs.emplace(c, g).first->second;
}

bool Font::Place(int w, int h, TexelRect& out) {
    int pw = w + 2 * GlyphPadding, ph = h + 2 * GlyphPadding;
    for (;;) {
        if (shelfX + pw > atlas->Width()) { // next shelf
            shelfY += shelfHeight;
            shelfX = 0;
            shelfHeight = 0;
        }
        if (pw <= atlas->Width() && shelfY + ph <= atlas->Height()) {
            out = {shelfX + GlyphPadding, shelfY + GlyphPadding, w, h};
            shelfX += pw;
            shelfHeight = std::max(shelfHeight, ph);
            return true;
        }
        if (atlas->Width() >= MaxAtlasSide && atlas->Height() >= MaxAtlasSide)
            return false;
        Grow();
    }
}

void Font::Grow() {
    // Double the height first (existing shelves stay where they are), then the width. Texel
    // positions of placed glyphs never move; only their normalised coordinates change.
    int w = atlas->Width(), h = atlas->Height();
    if (h <= w && h < MaxAtlasSide)
        h = std::min(h * 2, MaxAtlasSide);
    else
        w = std::min(w * 2, MaxAtlasSide);
    atlas->Resize(w, h);
    atlas->Apply();
    ++atlasVersion;
    atlasGrown.Invoke();
}

void Font::AtlasRows(Image& rows, int firstRow) const {
    rows.Fill({0, 0, 0, 0});
    const int lastRow = firstRow + rows.Height(); // exclusive
    for (const Placed& p : placed) {
        const int y0 = std::max(p.rect.y, firstRow), y1 = std::min(p.rect.y + p.rect.height, lastRow);
        const int w = std::min(p.rect.width, rows.Width() - p.rect.x);
        for (int y = y0; y < y1 && w > 0; ++y)
            std::copy_n(p.bitmap.Data() + size_t(y - p.rect.y) * size_t(p.bitmap.Width()), size_t(w),
                        rows.Data() + size_t(y - firstRow) * size_t(rows.Width()) + size_t(p.rect.x));
    }
}

Cobaltine::RectF Font::AtlasUv(const TexelRect& r) const {
    float w = float(atlas->Width()), h = float(atlas->Height());
    // Rows are top first, v is y-up: the rect's bottom row is at v0.
    float u0 = float(r.x) / w, u1 = float(r.x + r.width) / w;
    float v1 = 1.0f - float(r.y) / h, v0 = 1.0f - float(r.y + r.height) / h;
    return {u0, v0, u1 - u0, v1 - v0};
}

} // namespace Engine
