#pragma once
// A texture: a CPU copy of its texels (an Engine::Image, rows top first) and, once a renderer has
// drawn with it, a backend copy behind an opaque handle. Game code edits the CPU pixels and calls
// Apply(); the backend uploads the changed pixels before the next draw that uses the texture.
//
// Two kinds keep no CPU copy while nothing reads one, because a picture-sized copy beside the
// backend's is memory the game does not need: a generated texture (its texels come from a function
// of their position, so the backend uploads them a band of rows at a time and makes them again
// after a renderer lost its copy), and a render target until its pixels are read or read back.
// Reading the pixels of either makes a CPU copy then (a generated texture lets it go again at its
// next upload).
//
// Texture coordinates: (0, 0) is the bottom-left corner of the image and (1, 1) the top-right
// (y-up, like screen space), so u = x / Width() and v = y / Height() for a y-up texel position.
// Coordinates outside 0..1 are clamped to the edge texels.
//
// A render target is a texture that a renderer draws into (Renderer::DrawToTexture); after each
// such draw with ReadBack::Whole its CPU pixels hold the result, so it can be read like any texture.
//
// Main thread only. The texture owns its backend handle; destroying the texture frees it.
#include "engine/Image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class TextureFormat {
    Rgba32, // 8-bit red, green, blue, alpha
    Rgb24,  // no alpha: every texel is opaque (alpha is forced to 255 when pixels are applied)
};

enum class TextureFilter {
    Point,    // nearest texel
    Bilinear, // blend of the four nearest texels, where the backend can
};

// A rect of texels in image rows (x right, y down from the top row).
struct TexelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const TexelRect&) const = default;
};

// The backend's copy of a texture. Each backend derives its own; the texture owns it.
class TextureHandle {
public:
    virtual ~TextureHandle() = default;
};

class Texture {
public:
    // Writes the texels of rows firstRow .. firstRow + rows.Height() - 1 (rows top first) into rows,
    // which is Width() texels wide. Called on the main thread whenever the texels are needed; the
    // same rows must come out every time.
    using Generator = std::function<void(Image& rows, int firstRow)>;

    // A texture of the given size in texels, every texel set to fill. Sizes below 1 become 1.
    Texture(int width, int height, TextureFormat format = TextureFormat::Rgba32, Rgba8 fill = {0, 0, 0, 0});
    explicit Texture(Image pixels, TextureFormat format = TextureFormat::Rgba32);
    // A generated texture (see the top of this file): no CPU copy is kept, generate makes the texels
    // whenever they are needed. Writing its pixels (MutablePixels, SetPixel, CopyFrom) makes it an
    // ordinary texture that keeps them.
    Texture(int width, int height, TextureFormat format, Generator generate);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A PNG from the packaged resources; none (and an error log "[Texture] ...") when missing or
    // not a valid PNG.
    static std::unique_ptr<Texture> LoadPng(std::string_view resourcePath);
    // The same texture with its texels decoded when they are first needed (a read of its pixels or
    // an upload): only the file and its size are read now, so a texture that is never drawn costs
    // no decode. None (and an error log) when missing or without a PNG header; a PNG that turns out
    // to be damaged when decoded logs "[Texture] Not a valid PNG: ..." then and reads as
    // transparent texels of its size.
    static std::unique_ptr<Texture> LoadPngOnFirstUse(std::string_view resourcePath);
    // A render target of the given size, cleared to transparent black (opaque black for Rgb24,
    // whose every texel stays opaque: draws read back into it have their alpha forced to 255). It
    // holds no CPU copy until its pixels are read or a draw reads them back.
    static std::unique_ptr<Texture> CreateRenderTarget(int width, int height,
                                                       TextureFormat format = TextureFormat::Rgba32);

    int Width() const { return width; }
    int Height() const { return height; }
    TextureFormat Format() const { return format; }
    bool IsRenderTarget() const { return renderTarget; }
    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }

    // --- pixel access on the CPU copy (rows top first, as in Engine::Image) ---
    // Makes the CPU copy first where none is held. A render target drawn without read-back holds
    // its result only in the backend: its CPU copy is its clear colour or what was last read back.
    const Image& Pixels() const;
    // Writable pixels; call Apply() after changing them.
    Image& MutablePixels();
    Rgba8 GetPixel(int x, int y) const { return Pixels().GetPixel(x, y); }
    void SetPixel(int x, int y, Rgba8 c) { MutablePixels().SetPixel(x, y, c); }
    // Whether a CPU copy is held now (memory tests and the backend).
    bool HoldsPixels() const { return holdsPixels; }
    // Whether the texels are still a PNG waiting for its first decode (LoadPngOnFirstUse).
    bool IsDecodePending() const { return png != nullptr; }
    bool IsGenerated() const { return bool(generate); }
    // Copies src into the texture with src's top-left texel at (x, y) (rows top first); parts
    // outside the texture are dropped.
    void CopyFrom(const Image& src, int x, int y);
    // Replaces the pixels (with fill) and the size; a generated texture stays generated, its
    // generator making the rows at the new size.
    void Resize(int width, int height, Rgba8 fill = {0, 0, 0, 0});
    // Marks the CPU pixels as changed, so the backend uploads them before the next draw (for a
    // generated texture: its generator's rows changed).
    void Apply();

    // Increases on every Apply and Resize; a backend compares it with the version it uploaded.
    uint64_t ContentVersion() const { return contentVersion; }
    // Increases when the size changes; a backend re-creates its copy then.
    uint64_t SizeVersion() const { return sizeVersion; }

    TextureFilter Filter() const { return filter; }
    void SetFilter(TextureFilter f) { filter = f; }

    // --- backend plumbing ---
    TextureHandle* Handle() const { return handle.get(); }
    void SetHandle(std::unique_ptr<TextureHandle> h);
    // Lets the backend store the result of a draw into a render target. The version increases (what
    // shows the texture must draw again); the backend marks its own copy, which already holds
    // these pixels, as uploaded at the new version.
    void SetPixelsFromBackend(Image result);
    // A draw into this render target left its result in the backend only: the version increases
    // (what shows the texture must draw again), the CPU copy stays as it was.
    void MarkDrawnByBackend() { ++contentVersion; }
    // Writes rows firstRow .. of the texels into rows (Width() wide): from the CPU copy when one is
    // held, else from the generator or the clear colour, without keeping a copy.
    void ReadRows(int firstRow, Image& rows) const;
    // Lets a generated texture's CPU copy go once the backend holds its texels; others keep theirs.
    void ReleaseGeneratedPixels();

private:
    int width = 1, height = 1;
    // The CPU copy; empty while holdsPixels is false. Made on demand by the const readers.
    mutable Image pixels;
    mutable bool holdsPixels = true;
    Rgba8 fill{0, 0, 0, 0}; // the texels of a render target that holds no CPU copy
    Generator generate;     // set for a generated texture
    // LoadPngOnFirstUse: the PNG file's bytes until its first decode (then holdsPixels).
    mutable std::unique_ptr<std::vector<uint8_t>> png;
    void DecodePending() const;
    TextureFormat format;
    TextureFilter filter = TextureFilter::Bilinear;
    bool renderTarget = false;
    uint64_t contentVersion = 1;
    uint64_t sizeVersion = 1;
    std::string name;
    std::unique_ptr<TextureHandle> handle;
};

} // namespace Engine
