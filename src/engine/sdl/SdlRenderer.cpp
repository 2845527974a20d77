#include "engine/sdl/SdlRenderer.h"

#include "common/Log.h"
#include "engine/gfx/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
uint64_t nextGeneration = 1;

Uint8 ToByte(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

class SdlTextureHandle final : public TextureHandle {
public:
    SdlTextureHandle(SdlRenderer& owner, SDL_Texture* texture)
        : owner(&owner), generation(owner.generation), texture(texture) {
        owner.handles.insert(this);
    }
    ~SdlTextureHandle() override {
        if (owner) {
            owner->handles.erase(this);
            if (owner->activeHandle == this) {
                // The active render target is being destroyed: reads fall back to the frame.
                owner->activeTarget = nullptr;
                owner->activeHandle = nullptr;
                SDL_SetRenderTarget(owner->renderer, nullptr);
            }
            SDL_DestroyTexture(texture);
        }
    }
    // The renderer is going away: SDL frees its textures with it.
    void Orphan() {
        SDL_DestroyTexture(texture);
        owner = nullptr;
        texture = nullptr;
    }
    bool BelongsTo(const SdlRenderer& r) const { return owner == &r && generation == r.generation; }

    SdlRenderer* owner;
    uint64_t generation;
    SDL_Texture* texture;
    uint64_t uploadedVersion = 0;
    uint64_t sizeVersion = 0;
    TextureFilter filter = TextureFilter::Bilinear;
    bool target = false;
    // One extra column and row repeating the last ones (software renderer only, see Prepare).
    bool padded = false;
};

SdlRenderer::SdlRenderer(SDL_Renderer* r) : renderer(r), generation(nextGeneration++) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    software =
        SDL_GetRendererInfo(renderer, &info) == 0 &&
        ((info.flags & SDL_RENDERER_SOFTWARE) != 0 || (info.name && std::string(info.name) == "software"));
}

SdlRenderer::~SdlRenderer() {
    auto live = handles;
    for (SdlTextureHandle* h : live)
        h->Orphan();
    handles.clear();
    if (Current() == this)
        SetCurrent(nullptr);
    SDL_DestroyRenderer(renderer);
}

int SdlRenderer::OutputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return w;
}

int SdlRenderer::OutputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return h;
}

std::string SdlRenderer::DriverName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0)
        return "";
    return info.name ? info.name : "";
}

SDL_Texture* SdlRenderer::Prepare(Texture& t) {
    auto* h = dynamic_cast<SdlTextureHandle*>(t.Handle());
    if (h && (!h->BelongsTo(*this) || h->sizeVersion != t.SizeVersion() || h->target != t.IsRenderTarget())) {
        t.SetHandle(nullptr);
        h = nullptr;
    }
    if (!h) {
        // SDL's software renderer maps texture coordinates 0..1 onto texel positions 0..size-1,
        // so a quad over a whole texture of n texels would show n-1 of them stretched. With an
        // extra column and row (copies of the last ones) the same coordinates land on 0..n: one to
        // one, and the extra texels are only touched exactly at the far edge.
        const bool pad = software && !t.IsRenderTarget();
        int access = t.IsRenderTarget() ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC;
        SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, access,
                                             t.Width() + (pad ? 1 : 0), t.Height() + (pad ? 1 : 0));
        if (!tex) {
            Cobaltine::LogError(std::string("[SdlRenderer] Cannot create a texture: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        auto owned = std::make_unique<SdlTextureHandle>(*this, tex);
        h = owned.get();
        h->sizeVersion = t.SizeVersion();
        h->target = t.IsRenderTarget();
        h->padded = pad;
        h->filter = t.Filter() == TextureFilter::Point ? TextureFilter::Bilinear : TextureFilter::Point;
        t.SetHandle(std::move(owned));
    }
    if (h->filter != t.Filter()) {
        h->filter = t.Filter();
        SDL_SetTextureScaleMode(h->texture, t.Filter() == TextureFilter::Point ? SDL_ScaleModeNearest
                                                                               : SDL_ScaleModeLinear);
    }
    if (h->uploadedVersion != t.ContentVersion()) {
        if (!Upload(t, h->texture, h->padded))
            Cobaltine::LogError(std::string("[SdlRenderer] Cannot upload a texture: ") + SDL_GetError());
        h->uploadedVersion = t.ContentVersion();
        t.ReleaseGeneratedPixels();
    }
    return h->texture;
}

bool SdlRenderer::Upload(const Texture& t, SDL_Texture* tex, bool padded) {
    const int w = t.Width(), hgt = t.Height();
    const bool held = t.HoldsPixels();
    if (held && !padded)
        return SDL_UpdateTexture(tex, nullptr, t.Pixels().Data(), w * 4) == 0;
    // A band of rows at a time, so a texture without a CPU copy (or one that needs the padding)
    // never has a whole second copy made of it here. The padded form repeats each row's last texel
    // and, after the last row, the last row once more. Kept pixels are read in place; the band
    // buffers stay between uploads (the first frame uploads a few dozen textures, and a fresh
    // zero-filled buffer for each cost more than the copies).
    constexpr size_t BandBytes = size_t(1) << 20;
    const int bandRows = std::clamp(int(BandBytes / (size_t(w + 1) * 4)), 1, hgt);
    bool ok = true;
    for (int y0 = 0; y0 < hgt; y0 += bandRows) {
        const int n = std::min(bandRows, hgt - y0);
        const Rgba8* rows = nullptr;
        if (held) {
            rows = t.Pixels().Data() + size_t(y0) * size_t(w);
        } else {
            if (uploadRows.Width() != w || uploadRows.Height() != n)
                uploadRows = Image(w, n);
            t.ReadRows(y0, uploadRows);
            rows = uploadRows.Data();
        }
        if (!padded) {
            const SDL_Rect r{0, y0, w, n};
            ok = SDL_UpdateTexture(tex, &r, rows, w * 4) == 0 && ok;
            continue;
        }
        const int outRows = n + (y0 + n == hgt ? 1 : 0);
        const size_t outTexels = size_t(w + 1) * size_t(outRows);
        if (uploadPadded.size() < outTexels)
            uploadPadded.resize(outTexels);
        for (int y = 0; y < outRows; ++y) {
            const Rgba8* from = rows + size_t(std::min(y, n - 1)) * size_t(w);
            Rgba8* to = uploadPadded.data() + size_t(y) * size_t(w + 1);
            std::copy_n(from, w, to);
            to[w] = from[w - 1];
        }
        const SDL_Rect r{0, y0, w + 1, outRows};
        ok = SDL_UpdateTexture(tex, &r, uploadPadded.data(), (w + 1) * 4) == 0 && ok;
    }
    return ok;
}

void SdlRenderer::Clear(const Cobaltine::RgbaColor& c) {
    SDL_SetRenderDrawColor(renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderClear(renderer);
}

namespace {
bool AsRectangle(const SDL_Vertex* out, const uint32_t* idx, SDL_FRect& rect, SDL_FRect& uv);
} // namespace

bool SdlRenderer::Submit(const DrawList& list, int targetHeight) {
    const auto& verts = list.Vertices();
    const auto& indices = list.Indices();
    lastBatches = 0;
    lastTriangles = 0;
    if (indices.empty())
        return true;

    // Vertices are converted to SDL's y-down space batch by batch, over the index range each batch
    // uses (SDL copies them when the batch is queued, so a vertex shared by two batches is simply
    // converted again for the second one).
    scratch.resize(verts.size() * sizeof(SDL_Vertex));
    auto* out = reinterpret_cast<SDL_Vertex*>(scratch.data());
    const float h = float(targetHeight);

    bool ok = true;
    for (const DrawBatch& b : list.Batches()) {
        if (b.indexCount < 3)
            continue;
        if (b.clipped) {
            if (b.clip.Empty())
                continue;
            SDL_Rect r{b.clip.x, targetHeight - (b.clip.y + b.clip.height), b.clip.width, b.clip.height};
            SDL_RenderSetClipRect(renderer, &r);
        } else {
            SDL_RenderSetClipRect(renderer, nullptr);
        }
        SDL_Texture* tex = b.texture ? Prepare(*b.texture) : nullptr;
        if (b.texture && !tex) {
            ok = false;
            continue;
        }
        const int count = int(b.indexCount - b.indexCount % 3);
        const uint32_t* idx = indices.data() + b.firstIndex;
        uint32_t lo = UINT32_MAX, hi = 0;
        for (int i = 0; i < count; ++i) {
            lo = std::min(lo, idx[i]);
            hi = std::max(hi, idx[i]);
        }
        if (hi >= verts.size()) {
            Cobaltine::LogError("[SdlRenderer] A batch indexes past the vertices; skipped");
            ok = false;
            continue;
        }
        // Opaque vertices over an opaque texture (or none) replace what is under them: drawn
        // without blending, which gives the same pixels and lets the software renderer copy and
        // fill instead of blending every pixel.
        bool opaque = !b.texture || b.texture->Format() == TextureFormat::Rgb24;
        for (uint32_t i = lo; opaque && i <= hi; ++i)
            opaque = verts[i].color.a == 255;
        auto setBlendMode = [&](SDL_BlendMode mode) {
            if (tex)
                SDL_SetTextureBlendMode(tex, mode);
            else
                SDL_SetRenderDrawBlendMode(renderer, mode);
        };
        setBlendMode(opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        auto* handle = tex ? static_cast<SdlTextureHandle*>(b.texture->Handle()) : nullptr;
        if (handle && handle->padded && b.texture->Filter() == TextureFilter::Point) {
            // Rectangles of a point-sampled texture are copied as blits by SubmitGeometry, whose
            // texel rects are exact; anything else still needs the padded triangles.
            bool rectangles = count % 6 == 0;
            for (int t = 0; rectangles && t < count; ++t) {
                const DrawVertex& v = verts[idx[t]];
                out[idx[t]].position = {v.position.x, h - v.position.y};
                out[idx[t]].color = {v.color.r, v.color.g, v.color.b, v.color.a};
                out[idx[t]].tex_coord = {std::clamp(v.uv.x, 0.0f, 1.0f),
                                         1.0f - std::clamp(v.uv.y, 0.0f, 1.0f)};
            }
            SDL_FRect rect, uv;
            for (int t = 0; rectangles && t < count; t += 6)
                rectangles = AsRectangle(out, idx + t, rect, uv);
            if (rectangles) {
                ok = SubmitGeometry(out, int(verts.size()), idx, count, tex, b.texture) && ok;
                ++lastBatches;
                lastTriangles += size_t(count / 3);
                continue;
            }
        }
        if (handle && handle->padded) {
            ok = SubmitSoftwareTextured(verts, idx, count, *b.texture, tex, h) && ok;
        } else {
            for (uint32_t i = lo; i <= hi; ++i) {
                const DrawVertex& v = verts[i];
                out[i].position = {v.position.x, h - v.position.y};
                out[i].color = {v.color.r, v.color.g, v.color.b, v.color.a};
                out[i].tex_coord = {std::clamp(v.uv.x, 0.0f, 1.0f), 1.0f - std::clamp(v.uv.y, 0.0f, 1.0f)};
            }
            // The opaque triangles a translucent batch starts with (the inside of a rounded panel
            // before its soft fringe) replace what is under them too: drawn first without
            // blending, in the same order, the same pixels come out at a fraction of the cost.
            int lead = 0;
            if (!opaque && (!b.texture || b.texture->Format() == TextureFormat::Rgb24)) {
                while (lead + 3 <= count && verts[idx[lead]].color.a == 255 &&
                       verts[idx[lead + 1]].color.a == 255 && verts[idx[lead + 2]].color.a == 255)
                    lead += 3;
                if (lead > 0) {
                    setBlendMode(SDL_BLENDMODE_NONE);
                    ok = SubmitGeometry(out, int(verts.size()), idx, lead, tex, b.texture) && ok;
                    setBlendMode(SDL_BLENDMODE_BLEND);
                }
            }
            ok = SubmitGeometry(out, int(verts.size()), idx + lead, count - lead, tex, b.texture) && ok;
        }
        ++lastBatches;
        lastTriangles += size_t(count / 3);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return ok;
}

namespace {
// Whether triangles t and t + 3 of idx make one axis-aligned rectangle of one colour over the
// SDL vertices out; fills its corners (SDL space, y down) and, for a texture, its texel rect.
// Corners are told apart by their values, not their indices: a quad may come as two triangles of
// shared vertices or as six vertices of its own (a label's glyph stream, a plain panel).
bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.color.r == b.color.r &&
           a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

bool AsRectangle(const SDL_Vertex* out, const uint32_t* idx, SDL_FRect& rect, SDL_FRect& uv) {
    const SDL_Vertex* corner[4];
    int id[6]; // the corner each index lands on
    int n = 0;
    for (int k = 0; k < 6; ++k) {
        const SDL_Vertex& v = out[idx[k]];
        id[k] = -1;
        for (int j = 0; j < n && id[k] < 0; ++j)
            if (SameVertex(*corner[j], v))
                id[k] = j;
        if (id[k] < 0) {
            if (n == 4)
                return false;
            corner[n] = &v;
            id[k] = n++;
        }
    }
    if (n != 4)
        return false;
    const SDL_Vertex& a = *corner[0];
    float x0 = a.position.x, x1 = a.position.x, y0 = a.position.y, y1 = a.position.y;
    for (const SDL_Vertex* c : corner) {
        const SDL_Vertex& v = *c;
        if (v.color.r != a.color.r || v.color.g != a.color.g || v.color.b != a.color.b ||
            v.color.a != a.color.a)
            return false;
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    if (!(x1 > x0 && y1 > y0))
        return false;
    // Every corner of the box once, texture coordinates following x and y without a flip.
    float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    int seenCorners = 0;
    for (const SDL_Vertex* c : corner) {
        const SDL_Vertex& v = *c;
        const bool right = v.position.x == x1, bottom = v.position.y == y1;
        if ((!right && v.position.x != x0) || (!bottom && v.position.y != y0))
            return false;
        seenCorners |= 1 << (int(right) + 2 * int(bottom));
        (right ? u1 : u0) = v.tex_coord.x;
        (bottom ? v1 : v0) = v.tex_coord.y;
    }
    if (seenCorners != 15)
        return false;
    for (const SDL_Vertex* c : corner) {
        const SDL_Vertex& v = *c;
        if (v.tex_coord.x != (v.position.x == x1 ? u1 : u0) ||
            v.tex_coord.y != (v.position.y == y1 ? v1 : v0))
            return false;
    }
    // The two triangles must cover the box, not fold over one edge: each has three corners, and
    // they share a diagonal.
    if (id[0] == id[1] || id[1] == id[2] || id[0] == id[2] || id[3] == id[4] || id[4] == id[5] ||
        id[3] == id[5])
        return false;
    int shared = 0;
    for (int p = 0; p < 3; ++p)
        for (int q = 3; q < 6; ++q)
            shared += id[p] == id[q];
    if (shared != 2)
        return false;
    rect = {x0, y0, x1 - x0, y1 - y0};
    uv = {u0, v0, u1 - u0, v1 - v0};
    return uv.w >= 0 && uv.h >= 0;
}
} // namespace

// SDL's software renderer looks at neighbouring triangles of one geometry call for pairs it can
// draw as one rectangle fill, and with some orders of three or more triangles with axis-aligned
// edges it drops one of them (a region whose three triangles come in such an order shows a hole).
// A degenerate triangle (one vertex three times, covering no pixel) between two neighbours of which
// either has an axis-aligned edge keeps them apart; triangles without one are never taken for half a
// rectangle and stay neighbours, so big meshes of slanted triangles cost nothing extra.
namespace {
bool HasAxisAlignedEdge(const SDL_Vertex* out, const uint32_t* t) {
    for (int a = 0; a < 3; ++a) {
        const SDL_FPoint& p = out[t[a]].position;
        const SDL_FPoint& q = out[t[(a + 1) % 3]].position;
        if (p.x == q.x || p.y == q.y)
            return true;
    }
    return false;
}

bool HasAxisAlignedEdge(const SDL_Vertex* tri) {
    constexpr uint32_t corners[3] = {0, 1, 2};
    return HasAxisAlignedEdge(tri, corners);
}
} // namespace

const std::vector<SDL_Vertex>& SdlRenderer::SpaceUnindexed(const std::vector<SDL_Vertex>& in,
                                                           const std::vector<uint8_t>& cut,
                                                           std::vector<SDL_Vertex>& out) {
    out.clear();
    out.reserve(in.size() + in.size() / 2);
    const size_t count = in.size() / 3;
    bool axis = count > 0 && HasAxisAlignedEdge(in.data());
    for (size_t t = 0; t < count; ++t) {
        const SDL_Vertex* tri = in.data() + 3 * t;
        out.insert(out.end(), tri, tri + 3);
        if (t + 1 == count)
            break;
        const bool nextAxis = HasAxisAlignedEdge(tri + 3);
        if ((axis || nextAxis) && (cut[t] || cut[t + 1]))
            out.insert(out.end(), {tri[0], tri[0], tri[0]});
        axis = nextAxis;
    }
    return out;
}

const uint32_t* SdlRenderer::SpacedForSoftware(const SDL_Vertex* out, const uint32_t* idx, int& count) {
    if (!software)
        return idx;
    const int triangleCount = count / 3;
    spacedIndices.clear();
    spacedIndices.reserve(size_t(count) + size_t(count) / 2);
    bool axis = triangleCount > 0 && HasAxisAlignedEdge(out, idx);
    for (int t = 0; t < triangleCount; ++t) {
        const uint32_t* tri = idx + 3 * t;
        spacedIndices.insert(spacedIndices.end(), tri, tri + 3);
        if (t + 1 == triangleCount)
            break;
        const bool nextAxis = HasAxisAlignedEdge(out, tri + 3);
        if (axis || nextAxis)
            spacedIndices.insert(spacedIndices.end(), {tri[0], tri[0], tri[0]});
        axis = nextAxis;
    }
    count = int(spacedIndices.size());
    return spacedIndices.data();
}

bool SdlRenderer::ClipScaledCopy(const SDL_FRect& view, SDL_Rect& src, SDL_FRect& dst) {
    // SDL's software renderer scales a copy that reaches past its target's edges into a temporary
    // surface the size of the whole destination rectangle before it blits the part that shows: a
    // texture zoomed to 40 times the view allocated and wrote hundreds of megabytes every frame. So
    // the copy is cut to the texels whose pixels reach the view; the cut falls on texel edges, so the
    // pixels that show each texel stay where they were.
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0)
        return false;
    const float kx = dst.w / float(src.w), ky = dst.h / float(src.h);
    const int x0 = std::clamp(int(std::floor((view.x - dst.x) / kx)), 0, src.w);
    const int x1 = std::clamp(int(std::ceil((view.x + view.w - dst.x) / kx)), 0, src.w);
    const int y0 = std::clamp(int(std::floor((view.y - dst.y) / ky)), 0, src.h);
    const int y1 = std::clamp(int(std::ceil((view.y + view.h - dst.y) / ky)), 0, src.h);
    if (x1 <= x0 || y1 <= y0)
        return false;
    if (x0 == 0 && y0 == 0 && x1 == src.w && y1 == src.h)
        return true;
    dst = {dst.x + float(x0) * kx, dst.y + float(y0) * ky, float(x1 - x0) * kx, float(y1 - y0) * ky};
    src = {src.x + x0, src.y + y0, x1 - x0, y1 - y0};
    return true;
}

bool SdlRenderer::SubmitGeometry(const SDL_Vertex* out, int vertexCount, const uint32_t* idx, int count,
                                 SDL_Texture* tex, const Texture* texture) {
    // Opaque rectangles on whole pixels (no texture), and rectangles of point-sampled textures, go
    // through the renderer's fill and copy, which the software renderer runs as plain fills and
    // scaled blits instead of rasterising two triangles pixel by pixel. On whole pixels a fill
    // covers exactly the pixels whose centres the two triangles cover.
    bool ok = true;
    auto geometry = [&](int from, int to) {
        if (to <= from)
            return;
        int n = to - from;
        // Textured rectangles (glyphs, images) are the pairs the software renderer should copy.
        const uint32_t* spaced = tex ? idx + from : SpacedForSoftware(out, idx + from, n);
        if (SDL_RenderGeometryRaw(renderer, tex, &out[0].position.x, sizeof(SDL_Vertex), &out[0].color,
                                  sizeof(SDL_Vertex), &out[0].tex_coord.x, sizeof(SDL_Vertex), vertexCount,
                                  spaced, n, 4) != 0) {
            Cobaltine::LogError(std::string("[SdlRenderer] Geometry refused: ") + SDL_GetError());
            ok = false;
        }
    };
    const bool pointTexture = texture && texture->Filter() == TextureFilter::Point;
    int run = 0;
    for (int t = 0; t + 6 <= count; t += 6) {
        SDL_FRect rect, uv;
        if (!AsRectangle(out, idx + t, rect, uv))
            continue;
        const SDL_Color c = out[idx[t]].color;
        if (!texture) {
            const bool whole = rect.x == std::floor(rect.x) && rect.y == std::floor(rect.y) &&
                               rect.w == std::floor(rect.w) && rect.h == std::floor(rect.h);
            if (!whole || c.a != 255)
                continue;
            geometry(run, t);
            SDL_BlendMode mode;
            SDL_GetRenderDrawBlendMode(renderer, &mode);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
            const SDL_Rect r{int(rect.x), int(rect.y), int(rect.w), int(rect.h)};
            SDL_RenderFillRect(renderer, &r);
            SDL_SetRenderDrawBlendMode(renderer, mode);
        } else if (pointTexture) {
            geometry(run, t);
            const float tw = float(texture->Width()), th = float(texture->Height());
            SDL_Rect src{int(std::lround(uv.x * tw)), int(std::lround(uv.y * th)),
                         std::max(1, int(std::lround(uv.w * tw))), std::max(1, int(std::lround(uv.h * th)))};
            SDL_Rect view{0, 0, 0, 0};
            SDL_RenderGetViewport(renderer, &view);
            if (!ClipScaledCopy(SDL_FRect{0, 0, float(view.w), float(view.h)}, src, rect)) {
                run = t + 6;
                continue; // the rectangle lies outside the view
            }
            SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(tex, c.a);
            SDL_RenderCopyF(renderer, tex, &src, &rect);
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
        } else {
            continue;
        }
        run = t + 6;
    }
    geometry(run, count);
    return ok;
}

namespace {
// SDL's software triangle mapper (SDL 2.26) overflows its integer texel interpolation on large
// textured triangles: once a triangle's size times the texels it spans passes a bound, the texel
// it computes for a pixel lands far outside the texture and it reads past the texture's pixels (a
// SEGV: a picture zoomed in, its selection pattern drawn over a region that fills the view; a
// region triangle across a 1080-pixel-wide view is enough). So textured triangles are cut to the
// viewport grown by SafeMargin (coordinates stay small however far the picture is zoomed) and then
// split at their edges' midpoints until no side of their bounds exceeds MaxTexturedSide pixels. The
// mapping is affine, so the pieces map every pixel as the whole did; the pieces share their edges
// exactly, and SDL's fill rule covers each pixel of a shared edge once.
constexpr float SafeMargin = 32;
constexpr float MaxTexturedSide = SdlRenderer::MaxTexturedSide;
constexpr int MaxSplitDepth = 6;

SDL_Vertex Between(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto mix = [t](float p, float q) { return p + (q - p) * t; };
    auto mixByte = [&](uint8_t p, uint8_t q) { return uint8_t(std::lround(mix(float(p), float(q)))); };
    SDL_Vertex v;
    v.position = {mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)};
    v.color = {mixByte(a.color.r, b.color.r), mixByte(a.color.g, b.color.g), mixByte(a.color.b, b.color.b),
               mixByte(a.color.a, b.color.a)};
    v.tex_coord = {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)};
    return v;
}

// Appends tri to out, split at its edges' midpoints (four pieces a step) while its bounds are larger
// than MaxTexturedSide on a side.
void AppendSplitTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth,
                         std::vector<SDL_Vertex>& out) {
    const float w = std::max({a.position.x, b.position.x, c.position.x}) -
                    std::min({a.position.x, b.position.x, c.position.x});
    const float h = std::max({a.position.y, b.position.y, c.position.y}) -
                    std::min({a.position.y, b.position.y, c.position.y});
    if (depth >= MaxSplitDepth || (w <= MaxTexturedSide && h <= MaxTexturedSide)) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    const SDL_Vertex ab = Between(a, b, 0.5f), bc = Between(b, c, 0.5f), ca = Between(c, a, 0.5f);
    AppendSplitTriangle(a, ab, ca, depth + 1, out);
    AppendSplitTriangle(ab, b, bc, depth + 1, out);
    AppendSplitTriangle(ca, bc, c, depth + 1, out);
    AppendSplitTriangle(ab, bc, ca, depth + 1, out);
}
} // namespace

void SdlRenderer::AppendClippedTriangle(const SDL_Vertex* tri, const SDL_FRect& box,
                                        std::vector<SDL_Vertex>& out) {
    const float x0 = box.x, y0 = box.y, x1 = box.x + box.w, y1 = box.y + box.h;
    bool inside = true;
    for (int k = 0; k < 3; ++k)
        inside = inside && tri[k].position.x >= x0 && tri[k].position.x <= x1 && tri[k].position.y >= y0 &&
                 tri[k].position.y <= y1;
    if (inside) {
        AppendSplitTriangle(tri[0], tri[1], tri[2], 0, out);
        return;
    }
    // Sutherland-Hodgman against the four sides; a triangle gives at most seven corners.
    SDL_Vertex bufferA[9], bufferB[9];
    SDL_Vertex* polygon = bufferA;
    SDL_Vertex* next = bufferB;
    int n = 3;
    std::copy(tri, tri + 3, polygon);
    for (int side = 0; side < 4 && n > 0; ++side) {
        // Signed distance inside the side (>= 0 keeps the corner).
        auto distance = [&](const SDL_Vertex& v) {
            switch (side) {
            case 0:
                return v.position.x - x0;
            case 1:
                return x1 - v.position.x;
            case 2:
                return v.position.y - y0;
            default:
                return y1 - v.position.y;
            }
        };
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const SDL_Vertex& a = polygon[i];
            const SDL_Vertex& b = polygon[(i + 1) % n];
            const float da = distance(a), db = distance(b);
            if (da >= 0)
                next[m++] = a;
            if ((da >= 0) != (db >= 0))
                next[m++] = Between(a, b, da / (da - db));
        }
        std::swap(polygon, next);
        n = m;
    }
    for (int i = 1; i + 1 < n; ++i)
        AppendSplitTriangle(polygon[0], polygon[i], polygon[i + 1], 0, out);
}

bool SdlRenderer::SubmitSoftwareTextured(const std::vector<DrawVertex>& verts, const uint32_t* idx, int count,
                                         const Texture& texture, SDL_Texture* tex, float targetHeight) {
    // SDL's software mapper treats a triangle's largest texel coordinate as the last texel it
    // shows (inclusive), so a glyph of n texels drawn over n pixels would show n-1 of them. Each
    // triangle's vertices on its far side in u and in v are moved out by one texel, into the
    // padding, which makes the mapping one texel per pixel. Vertices shared by triangles may need
    // different shifts, so the triangles are drawn unindexed.
    const float w = float(texture.Width()), th = float(texture.Height());
    const float pw = w + 1, ph = th + 1; // the padded SDL texture
    constexpr float Nudge = 1e-3f;       // keeps whole texel positions from truncating down
    SDL_Rect view{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer, &view);
    const SDL_FRect safe{float(view.x) - SafeMargin, float(view.y) - SafeMargin,
                         float(view.w) + 2 * SafeMargin, float(view.h) + 2 * SafeMargin};
    triangles.clear();
    triangles.reserve(size_t(count));
    pieceOfCut.clear();
    bool anyCut = false;
    for (int t = 0; t + 2 < count; t += 3) {
        SDL_Vertex tri[3];
        float tx[3], ty[3];
        for (int k = 0; k < 3; ++k) {
            const DrawVertex& v = verts[idx[t + k]];
            tx[k] = std::clamp(v.uv.x, 0.0f, 1.0f) * w;
            ty[k] = (1.0f - std::clamp(v.uv.y, 0.0f, 1.0f)) * th;
        }
        const float minX = std::min({tx[0], tx[1], tx[2]}), maxX = std::max({tx[0], tx[1], tx[2]});
        const float minY = std::min({ty[0], ty[1], ty[2]}), maxY = std::max({ty[0], ty[1], ty[2]});
        for (int k = 0; k < 3; ++k) {
            const DrawVertex& v = verts[idx[t + k]];
            SDL_Vertex& o = tri[k];
            const float ax = tx[k] + (maxX > minX && tx[k] == maxX ? 1.0f : 0.0f);
            const float ay = ty[k] + (maxY > minY && ty[k] == maxY ? 1.0f : 0.0f);
            o.position = {v.position.x, targetHeight - v.position.y};
            o.color = {v.color.r, v.color.g, v.color.b, v.color.a};
            o.tex_coord = {std::min(1.0f, (ax + Nudge) / pw), std::min(1.0f, (ay + Nudge) / ph)};
        }
        const size_t before = triangles.size();
        AppendClippedTriangle(tri, safe, triangles);
        // A triangle drawn whole is one piece; a cut or split one is several (or a changed one).
        const bool cut = triangles.size() != before + 3 ||
                         triangles[before].position.x != tri[0].position.x ||
                         triangles[before].position.y != tri[0].position.y;
        pieceOfCut.resize(triangles.size() / 3, uint8_t(cut));
        anyCut = anyCut || cut;
    }
    if (triangles.empty())
        return true; // nothing of the batch reaches the view
    // The pieces of a cut triangle have axis-aligned edges: kept apart like untextured neighbours.
    // Triangles drawn whole (glyph quads, images) stay neighbours, for SDL to copy their rectangles.
    const std::vector<SDL_Vertex>& drawn =
        anyCut ? SpaceUnindexed(triangles, pieceOfCut, spacedTriangles) : triangles;
    if (SDL_RenderGeometry(renderer, tex, drawn.data(), int(drawn.size()), nullptr, 0) != 0) {
        Cobaltine::LogError(std::string("[SdlRenderer] Geometry refused: ") + SDL_GetError());
        return false;
    }
    return true;
}

namespace {
// Whether the list starts with an opaque, untextured, unclipped rectangle over the whole target
// (a screen's background panel): it sets every pixel a clear would, so the clear can be left out.
bool StartsWithOpaqueCover(const DrawList& list, int width, int height) {
    if (list.Batches().empty())
        return false;
    const DrawBatch& b = list.Batches().front();
    if (b.texture || b.clipped || b.indexCount < 6 || b.firstIndex + 6 > list.Indices().size())
        return false;
    SDL_Vertex v[6];
    const uint32_t corners[6] = {0, 1, 2, 3, 4, 5};
    for (int k = 0; k < 6; ++k) {
        const uint32_t i = list.Indices()[b.firstIndex + uint32_t(k)];
        if (i >= list.Vertices().size())
            return false;
        const DrawVertex& d = list.Vertices()[i];
        v[k].position = {d.position.x, float(height) - d.position.y};
        v[k].color = {d.color.r, d.color.g, d.color.b, d.color.a};
        v[k].tex_coord = {0, 0};
    }
    SDL_FRect rect, uv;
    return v[0].color.a == 255 && AsRectangle(v, corners, rect, uv) && rect.x <= 0 && rect.y <= 0 &&
           rect.x + rect.w >= float(width) && rect.y + rect.h >= float(height);
}
} // namespace

bool SdlRenderer::DrawToFrame(const DrawList& list, std::optional<Cobaltine::RgbaColor> clearColor) {
    SDL_SetRenderTarget(renderer, nullptr);
    if (clearColor && !StartsWithOpaqueCover(list, OutputWidth(), OutputHeight()))
        Clear(*clearColor);
    return Submit(list, OutputHeight());
}

bool SdlRenderer::DrawToTexture(const DrawList& list, Texture& target,
                                std::optional<Cobaltine::RgbaColor> clearColor, ReadBack readBack) {
    if (!target.IsRenderTarget()) {
        Cobaltine::LogError(
            "[SdlRenderer] DrawToTexture needs a render target (Texture::CreateRenderTarget)");
        return false;
    }
    // The target's own pixels are uploaded first, so a pass without a clear draws over them.
    SDL_Texture* tex = Prepare(target);
    if (!tex)
        return false;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, tex) != 0) {
        Cobaltine::LogError(std::string("[SdlRenderer] Cannot draw into a texture: ") + SDL_GetError());
        return false;
    }
    if (clearColor)
        Clear(*clearColor);
    bool ok = Submit(list, target.Height());
    if (readBack == ReadBack::Whole) {
        Image result(target.Width(), target.Height());
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, result.Data(),
                                 result.Width() * 4) != 0) {
            Cobaltine::LogError(std::string("[SdlRenderer] Cannot read a render target back: ") +
                                SDL_GetError());
            ok = false;
        } else {
            target.SetPixelsFromBackend(std::move(result));
        }
    } else {
        target.MarkDrawnByBackend();
    }
    // The SDL texture is where the new content is: nothing to upload.
    if (auto* h = dynamic_cast<SdlTextureHandle*>(target.Handle()))
        h->uploadedVersion = target.ContentVersion();
    SDL_SetRenderTarget(renderer, previous);
    return ok;
}

bool SdlRenderer::ReadCurrent(const PixelRect& rect, int w, int h, Image& out) {
    if (rect.Empty() || rect.x < 0 || rect.y < 0 || rect.x + rect.width > w || rect.y + rect.height > h) {
        Cobaltine::LogError("[SdlRenderer] Read-back rect leaves the frame");
        return false;
    }
    Image img(rect.width, rect.height);
    SDL_Rect r{rect.x, h - (rect.y + rect.height), rect.width, rect.height};
    if (SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGBA32, img.Data(), rect.width * 4) != 0) {
        Cobaltine::LogError(std::string("[SdlRenderer] Cannot read the frame back: ") + SDL_GetError());
        return false;
    }
    out = std::move(img);
    return true;
}

bool SdlRenderer::ReadFramePixels(const PixelRect& rect, Image& out) {
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, nullptr);
    const bool ok = ReadCurrent(rect, OutputWidth(), OutputHeight(), out);
    SDL_SetRenderTarget(renderer, previous);
    return ok;
}

Texture* SdlRenderer::ActiveRenderTarget() const {
    return activeTarget;
}

bool SdlRenderer::SetActiveRenderTarget(Texture* target) {
    if (target && !target->IsRenderTarget()) {
        Cobaltine::LogError("[SdlRenderer] Only a render target can be the active one");
        return false;
    }
    activeTarget = nullptr;
    activeHandle = nullptr;
    // Prepared now, so the target has a handle whose destruction can clear activeTarget.
    if (target && !Prepare(*target))
        return false;
    activeTarget = target;
    activeHandle = target ? static_cast<SdlTextureHandle*>(target->Handle()) : nullptr;
    return true;
}

SDL_Texture* SdlRenderer::ActiveSdlTarget() {
    Texture* t = activeTarget;
    if (!t)
        return nullptr;
    // Preparing may replace the handle (the target was resized), which clears activeTarget.
    SDL_Texture* tex = Prepare(*t);
    activeTarget = tex ? t : nullptr;
    activeHandle = tex ? static_cast<SdlTextureHandle*>(t->Handle()) : nullptr;
    return tex;
}

bool SdlRenderer::ReadPixels(const PixelRect& rect, Image& out) {
    if (!activeTarget)
        return ReadFramePixels(rect, out);
    SDL_Texture* tex = ActiveSdlTarget();
    if (!tex) {
        Cobaltine::LogError("[SdlRenderer] The active render target cannot be read");
        return false;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, tex) != 0) {
        Cobaltine::LogError(std::string("[SdlRenderer] Cannot read a render target: ") + SDL_GetError());
        return false;
    }
    const bool ok = ReadCurrent(rect, activeTarget->Width(), activeTarget->Height(), out);
    SDL_SetRenderTarget(renderer, previous);
    return ok;
}

void SdlRenderer::Present() {
    SDL_RenderPresent(renderer);
}

void SdlRenderer::OnTargetsReset() {
    ++contentLosses;
    for (SdlTextureHandle* h : handles)
        if (h->target)
            h->uploadedVersion = 0;
}

void SdlRenderer::OnDeviceReset() {
    ++contentLosses;
    // Orphaning frees the SDL textures and empties the handles; Prepare sees a handle that no
    // longer belongs to this renderer and creates and uploads a new one.
    auto live = handles;
    for (SdlTextureHandle* h : live)
        h->Orphan();
    handles.clear();
    // An orphaned handle no longer reports its texture's destruction: reads go back to the frame.
    activeTarget = nullptr;
    activeHandle = nullptr;
}

bool SdlRenderer::HasBackendCopy(const Texture& t) const {
    const auto* h = dynamic_cast<const SdlTextureHandle*>(t.Handle());
    return h && h->BelongsTo(*this);
}

bool SdlRenderer::OverwriteBackendCopy(const Texture& t, Rgba8 color) {
    if (!HasBackendCopy(t))
        return false;
    SDL_Texture* tex = static_cast<const SdlTextureHandle*>(t.Handle())->texture;
    int w = 0, h = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    const std::vector<Rgba8> texels(size_t(w) * size_t(h), color);
    return SDL_UpdateTexture(tex, nullptr, texels.data(), w * 4) == 0;
}

} // namespace Engine
