#pragma once
// Turns a level's picture into a standalone image to share or save. Each request lays the picture
// out in a container of a dedicated offscreen canvas, at the largest size that fits the container
// but never above the picture's own pixel size; at the end of the frame the capture camera renders
// that canvas once into a render target of the screen's size, only the rectangle the picture
// covers is read back, and it becomes a new 24-bit RGB texture (named after the level) that the
// receiver owns. Nothing is cached between requests.
//
// The render target is made when the manager is created, at the screen's size, and made again at
// the screen's new size when a request finds the screen resized, so a capture never reads outside
// it; the read rectangle is clipped to the target as well.
//
// Coordinates: the container and the picture rect are in canvas units; readRect is in pixels of
// the render target, y-up (x, y is its bottom-left pixel). Main thread only; one request at a time
// (a request while one is pending replaces it, and the replaced receiver gets none at once).
#include "common/Types.h"
#include "common/components/SingletonComponent.h"
#include "engine/gfx/UIRenderer.h"

#include <functional>
#include <memory>

namespace Engine {
class Camera;
class Canvas;
class Scene;
class Texture;
} // namespace Engine

namespace Cobaltine::Tintwork {

class LevelData;
struct LevelFileData;
class PictureCreator;

class ScreenshotManager : public SingletonComponent<ScreenshotManager> {
public:
    ScreenshotManager();
    ~ScreenshotManager() override; // where Engine::Texture is complete

    // Receives the capture (owned by the receiver), or none when it failed (logged).
    using TextureCallback = std::function<void(std::unique_ptr<Engine::Texture>)>;

    // --- configuration (observers, set before creation) ---
    Engine::Camera* screenshotCamera = nullptr;
    Engine::Canvas* screenshotCanvas = nullptr;
    PictureCreator* pictureCreator = nullptr; // the only child of the container rect

    // Lays out the picture of levelData (whose file data must be parsed) and starts the capture;
    // callback runs after the end of this frame. False (logged, callback dropped) when the level is
    // not parsed or the manager is not configured.
    bool GetShareableTexture(LevelData* levelData, TextureCallback callback);

    // The rect the latest request reads (render target pixels, y-up).
    const RectF& ReadRect() const { return readRect; }
    // Null until the first capture makes it.
    const Engine::Texture* RenderTexture() const { return renderTexture.get(); }
    bool Pending() const { return pending; }

    // The capture objects in a scene: a camera with a background colour, an offscreen canvas drawn
    // through it at scaleFactor pixels per unit, a container rect over the whole canvas and the
    // picture creator inside it, and the manager itself on the camera's object.
    static ScreenshotManager& Build(Engine::Scene& scene, RgbaColor background = RgbaColor::White(),
                                    float scaleFactor = 1.0f);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Engine::Routine TakeScreenshot();
    void EnsureRenderTexture();

    std::unique_ptr<Engine::Texture> renderTexture;
    RectF readRect;
    TextureCallback callback;
    LevelData* level = nullptr; // the pending request's level (observer)
    const LevelFileData* file = nullptr;
    bool pending = false;
    Engine::UIRenderer uiRenderer;
};

} // namespace Cobaltine::Tintwork
