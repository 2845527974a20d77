#pragma once
// The Renderer over SDL's 2D renderer: DrawLists go to SDL_RenderGeometryRaw batch by batch,
// textures are uploaded on first use and again whenever their content version changes, render
// targets are SDL target textures read back into their CPU pixels after each pass that asks for it.
//
// Coordinates: DrawLists and pixel rects are y-up (engine screen space); SDL is y-down. The flip of
// positions, texture coordinates and clip rects happens here and nowhere else.
//
// Texture handles made by this renderer die with it: its destructor frees the SDL textures and
// leaves the handles empty, so a texture that outlives the renderer uploads itself again to the
// next one. Main thread only.
#include "engine/gfx/Renderer.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_FRect;
struct SDL_Rect;

namespace Engine {

class SdlTextureHandle;

class SdlRenderer final : public Renderer {
public:
    // Takes ownership of renderer (destroyed with this object).
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    int OutputWidth() const override;
    int OutputHeight() const override;
    bool DrawToFrame(const DrawList& list, std::optional<Cobaltine::RgbaColor> clearColor) override;
    using Renderer::DrawToTexture;
    bool DrawToTexture(const DrawList& list, Texture& target, std::optional<Cobaltine::RgbaColor> clearColor,
                       ReadBack readBack) override;
    bool ReadFramePixels(const PixelRect& rect, Image& out) override;
    Texture* ActiveRenderTarget() const override;
    bool SetActiveRenderTarget(Texture* target) override;
    bool ReadPixels(const PixelRect& rect, Image& out) override;
    uint64_t ContentLosses() const override { return contentLosses; }

    // Shows the frame drawn so far (a no-op for a software renderer over a plain surface).
    void Present();
    // SDL_RENDER_TARGETS_RESET: render targets lost their contents; each uploads its kept pixels
    // (the result of its last pass read back, or its clear colour) again before it is next used.
    void OnTargetsReset();
    // SDL_RENDER_DEVICE_RESET: every backend texture is gone; each is created again from its kept
    // (or generated) pixels before it is next used.
    void OnDeviceReset();
    // Whether t has a backend copy on this renderer.
    bool HasBackendCopy(const Texture& t) const;
    // Fills t's backend copy (not its kept pixels) with one colour: what a lost device or lost
    // targets leave behind, for tests. False when t has no copy here.
    bool OverwriteBackendCopy(const Texture& t, Rgba8 color);
    SDL_Renderer* Raw() const { return renderer; }
    // SDL's name of the driver ("software", "opengl", ...).
    std::string DriverName() const;
    // Batches and triangles submitted by the last draw (diagnostics and benchmarks).
    size_t LastBatchCount() const { return lastBatches; }
    size_t LastTriangleCount() const { return lastTriangles; }
    // Appends tri (SDL space) to out, cut to box when a corner lies outside it (a fan of the cut
    // polygon, colours and texture coordinates interpolated along the edges; nothing when it misses
    // the box), each piece split at its edges' midpoints while a side of its bounds is longer than
    // MaxTexturedSide pixels. The software path bounds textured triangles with it (see the definition).
    static constexpr float MaxTexturedSide = 256;
    // Cuts a scaled copy of the texel rect src over dst (pixels, SDL space) to the texels whose
    // pixels reach view, on texel edges; false when none do.
    static bool ClipScaledCopy(const SDL_FRect& view, SDL_Rect& src, SDL_FRect& dst);
    static void AppendClippedTriangle(const SDL_Vertex* tri, const SDL_FRect& box,
                                      std::vector<SDL_Vertex>& out);

private:
    friend class SdlTextureHandle;
    // The SDL texture for t, created or re-uploaded as needed; null on failure.
    SDL_Texture* Prepare(Texture& t);
    // Copies t's texels into tex (one texel wider and taller when padded); false when SDL refused.
    bool Upload(const Texture& t, SDL_Texture* tex, bool padded);
    bool Submit(const DrawList& list, int targetHeight);
    // Draws count indices of idx over the converted vertices out, rectangles the cheap way.
    bool SubmitGeometry(const SDL_Vertex* out, int vertexCount, const uint32_t* idx, int count,
                        SDL_Texture* tex, const Texture* texture);
    // The unindexed triangles in, into out (returned), with an empty triangle between neighbours of
    // which either has an axis-aligned edge and either is a piece of a cut triangle (cut: a flag a
    // triangle; see SpacedForSoftware).
    static const std::vector<SDL_Vertex>& SpaceUnindexed(const std::vector<SDL_Vertex>& in,
                                                         const std::vector<uint8_t>& cut,
                                                         std::vector<SDL_Vertex>& out);
    // The indices to hand SDL for count untextured indices of idx over out: on the software renderer
    // a copy with empty triangles between neighbours it could misread (see the definition),
    // elsewhere idx itself. count is updated.
    const uint32_t* SpacedForSoftware(const SDL_Vertex* out, const uint32_t* idx, int& count);
    bool SubmitSoftwareTextured(const std::vector<DrawVertex>& verts, const uint32_t* indices, int count,
                                const Texture& texture, SDL_Texture* tex, float targetHeight);

    void Clear(const Cobaltine::RgbaColor& c);
    // Reads rect (y-up) of whatever SDL draws into now, which is surfaceWidth x surfaceHeight.
    bool ReadCurrent(const PixelRect& rect, int surfaceWidth, int surfaceHeight, Image& out);
    // The SDL texture of the active render target, or null for the frame.
    SDL_Texture* ActiveSdlTarget();

    SDL_Renderer* renderer;
    uint64_t generation; // tells handles of a destroyed renderer from ours
    bool software = false;
    std::unordered_set<SdlTextureHandle*> handles;
    Texture* activeTarget = nullptr; // observer; see ActiveRenderTarget
    // The handle of activeTarget once prepared; its destruction clears activeTarget, so a destroyed
    // target is never read.
    SdlTextureHandle* activeHandle = nullptr;
    std::vector<uint8_t> scratch;            // SDL_Vertex array of the list being drawn
    std::vector<SDL_Vertex> triangles;       // unindexed textured triangles (software renderer)
    std::vector<SDL_Vertex> spacedTriangles; // the same with empty spacers
    std::vector<uint8_t> pieceOfCut;         // a flag a triangle of triangles: a piece of a cut one
    std::vector<uint32_t> spacedIndices;     // untextured indices with empty spacers (software)
    Image uploadRows;                        // a band of a texture without kept pixels, being uploaded
    std::vector<Rgba8> uploadPadded;         // a band with its extra column (software), being uploaded
    size_t lastBatches = 0, lastTriangles = 0;
    uint64_t contentLosses = 0;
};

} // namespace Engine
