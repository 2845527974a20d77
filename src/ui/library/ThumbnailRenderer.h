#pragma once
// Renders a level's picture once into a CPU image of a given pixel size: the picture is laid out in
// an offscreen canvas of its own (one canvas unit per pixel), drawn by UIRenderer::RenderToTexture
// into a render target Supersample times larger on each side, read back and reduced with a box
// filter (each output pixel the mean of a Supersample x Supersample block). At tile size the dark
// outlines of a picture are thinner than a pixel; rendered larger and averaged they become
// continuous grey-to-black lines instead of the broken dashes of a direct small draw.
//
// The picture creator references the level's file only during Render and is cleared afterwards, so
// the image needs no file once made. The canvas and the creator live in the scene under a root
// object this renderer creates (the scene owns them); the render target is the renderer's and is
// made again only when the size changes. Main thread only, never during a frame's draw.
//
// One renderer serves every grid of a scene (ForScene), so the scene holds one canvas and one render
// target, and the grids share one budget of renders per frame: a tile that would render beyond
// MaxRendersPerFrame waits for a later frame (LevelListItem), so a resize that makes every tile render
// again spreads the work over a few frames instead of stalling one.
#include "engine/Image.h"

#include <memory>

namespace Engine {
class Canvas;
class GameObject;
class Scene;
class Texture;
} // namespace Engine

namespace Cobaltine::Tintwork {

class LevelData;
class PictureCreator;

class ThumbnailRenderer {
public:
    // Longest side of the supersampled target, in pixels: bounds its memory (4 MB at 1024 x 1024).
    static constexpr int MaxTargetSide = 1024;
    static constexpr int MaxSupersample = 3;
    // Renders a frame that tiles ask for (CanRenderThisFrame); a render costs a few milliseconds at
    // the size of a phone's tile.
    static constexpr int MaxRendersPerFrame = 2;

    explicit ThumbnailRenderer(Engine::Scene& scene);
    // The scene's shared renderer, made on first use; it lives while a holder keeps it.
    static std::shared_ptr<ThumbnailRenderer> ForScene(Engine::Scene& scene);
    ~ThumbnailRenderer();
    ThumbnailRenderer(const ThumbnailRenderer&) = delete;
    ThumbnailRenderer& operator=(const ThumbnailRenderer&) = delete;

    // The picture of level (whose file must be attached) in its current state, stretched over
    // width x height pixels (rows top first). False (logged) when the file is not attached, the size
    // is empty or the draw fails.
    bool Render(LevelData& level, int width, int height, Engine::Image& out);

    // The supersampling factor for an output of width x height: MaxSupersample, lowered so the
    // target's longer side stays within MaxTargetSide; at least 1.
    static int SupersampleFor(int width, int height);
    // Box reduction: out is (src.Width() / factor) x (src.Height() / factor); each pixel the
    // rounded mean of its factor x factor block of src (channels averaged independently).
    static Engine::Image Downsample(const Engine::Image& src, int factor);

    // Draws made since creation (tests and benchmarks).
    int RenderCount() const { return renderCount; }
    // Draws made in the scene's current frame, and whether the frame's budget has room for another.
    int RendersThisFrame() const;
    bool CanRenderThisFrame() const { return RendersThisFrame() < MaxRendersPerFrame; }
    // The render target's texels (0 before the first render).
    size_t TargetTexels() const;

private:
    Engine::Scene* scene = nullptr;
    Engine::Canvas* canvas = nullptr;            // offscreen root canvas, owned by the scene
    Engine::GameObject* pictureObject = nullptr; // the creator's object, under the canvas
    PictureCreator* creator = nullptr;
    std::unique_ptr<Engine::Texture> target;
    int renderCount = 0;
    long long budgetFrame = -1; // the scene frame frameRenders counts in
    int frameRenders = 0;
};

} // namespace Cobaltine::Tintwork
