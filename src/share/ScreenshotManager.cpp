#include "share/ScreenshotManager.h"

#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/gfx/OffscreenCanvas.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Display.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "levels/LevelData.h"
#include "levels/LevelFileData.h"
#include "picture/PictureCreator.h"

#include <algorithm>
#include <cmath>

namespace Cobaltine::Tintwork {

ScreenshotManager::ScreenshotManager() = default;
ScreenshotManager::~ScreenshotManager() = default;
namespace {
// Nearest integer, halves to the even neighbour (the default floating-point rounding mode).
float RoundHalfEven(float v) {
    return std::nearbyint(v);
}
} // namespace

// The render target is made by the first capture, not here: a screen-sized target costs a few
// milliseconds and megabytes at start, and most sessions never share a picture. Once made it is
// reused for every later capture (re-made only when the screen size changed).
void ScreenshotManager::OnCreate() {
    SingletonComponent::OnCreate();
}

void ScreenshotManager::OnDestroy() {
    if (Engine::Renderer* r = Engine::Renderer::Current();
        r && r->ActiveRenderTarget() == renderTexture.get())
        r->SetActiveRenderTarget(nullptr);
    if (screenshotCamera && screenshotCamera->TargetTexture() == renderTexture.get())
        screenshotCamera->SetTargetTexture(nullptr);
    SingletonComponent::OnDestroy();
}

void ScreenshotManager::EnsureRenderTexture() {
    const int w = Engine::Display::Width(), h = Engine::Display::Height();
    if (renderTexture && renderTexture->Width() == w && renderTexture->Height() == h)
        return;
    renderTexture = Engine::Texture::CreateRenderTarget(w, h);
    renderTexture->SetName("screenshot render target");
}

bool ScreenshotManager::GetShareableTexture(LevelData* levelData, TextureCallback receiver) {
    if (!screenshotCamera || !screenshotCanvas || !pictureCreator || !pictureCreator->RectT()) {
        LogError("[ScreenshotManager] The capture camera, canvas and picture creator are not configured.");
        return false;
    }
    const LevelFileData* parsed = levelData ? levelData->LevelFileData() : nullptr;
    if (!parsed) {
        LogError("[ScreenshotManager] The level's file is not loaded; nothing to capture.");
        return false;
    }
    // 1. The latest request wins; the one it replaces is answered now.
    if (pending) {
        LogWarning("[ScreenshotManager] A pending capture was replaced by a new request.");
        StopAllRoutines();
        if (auto replaced = std::move(callback))
            replaced(nullptr);
    }
    callback = std::move(receiver);
    EnsureRenderTexture();

    // 2-5. The container's size caps the picture's; a picture that fits keeps its own size.
    Engine::RectTransform& pictureRect = *pictureCreator->RectT();
    const Engine::RectTransform* container = pictureRect.ParentRectTransform();
    const Vec2 box = container ? container->Size() : Vec2{0, 0};
    const float iw = float(parsed->imageWidth), ih = float(parsed->imageHeight);
    const float scale = std::min({box.x / iw, box.y / ih, 1.0f});
    pictureRect.SetSizeDelta({iw, ih});
    pictureRect.SetLocalScale({scale, scale, 1});

    // 6-7. The picture's pixels, centred on the render target, clipped to it (the safe form of a
    // container larger than the screen).
    const float factor = screenshotCanvas->ScaleFactor();
    const float tw = float(renderTexture->Width()), th = float(renderTexture->Height());
    float pw = RoundHalfEven(scale * iw * factor), ph = RoundHalfEven(scale * ih * factor);
    float x = RoundHalfEven((tw - pw) * 0.5f), y = RoundHalfEven((th - ph) * 0.5f);
    const float x0 = std::max(x, 0.0f), y0 = std::max(y, 0.0f);
    pw = std::min(x + pw, tw) - x0;
    ph = std::min(y + ph, th) - y0;
    readRect = RectF(x0, y0, std::max(pw, 0.0f), std::max(ph, 0.0f));

    // 8-9.
    pictureCreator->Setup(levelData, nullptr);
    level = levelData;
    file = parsed;
    pending = true;
    StartRoutine(TakeScreenshot());
    return true;
}

Engine::Routine ScreenshotManager::TakeScreenshot() {
    co_await Engine::WaitForEndOfFrame();
    std::unique_ptr<Engine::Texture> result;
    Engine::Renderer* renderer = Engine::Renderer::Current();
    const Engine::PixelRect rect{int(readRect.x), int(readRect.y), int(readRect.width), int(readRect.height)};
    if (!renderer) {
        LogError("[ScreenshotManager] No renderer is running; nothing was captured.");
    } else if (level->LevelFileData() != file) {
        // The level was unloaded since the request: its regions are gone, draw nothing of them.
        LogError("[ScreenshotManager] The level was unloaded before the capture; nothing was captured.");
    } else if (rect.Empty()) {
        LogError("[ScreenshotManager] The picture covers no pixel of the capture; nothing was captured.");
    } else {
        // One render of the capture camera, without copying the whole target back.
        screenshotCamera->SetTargetTexture(renderTexture.get());
        const bool drawn = uiRenderer.RenderCamera(GetScene(), *screenshotCamera, Engine::ReadBack::None);
        Engine::Texture* previous = renderer->ActiveRenderTarget();
        Engine::Image pixels;
        if (drawn && renderer->SetActiveRenderTarget(renderTexture.get()) &&
            renderer->ReadPixels(rect, pixels)) {
            result = std::make_unique<Engine::Texture>(rect.width, rect.height, Engine::TextureFormat::Rgb24);
            result->CopyFrom(pixels, 0, 0);
            result->Apply();
            result->SetName(level->Id());
        } else {
            LogError("[ScreenshotManager] The capture could not be drawn or read back.");
        }
        renderer->SetActiveRenderTarget(previous);
        screenshotCamera->SetTargetTexture(nullptr);
    }
    pictureCreator->Clear();
    pending = false;
    level = nullptr;
    file = nullptr;
    if (auto receiver = std::move(callback))
        receiver(std::move(result));
}

ScreenshotManager& ScreenshotManager::Build(Engine::Scene& scene, RgbaColor background, float scaleFactor) {
    Engine::GameObject& cameraObject = scene.CreateObject("screenshot camera");
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetBackgroundColor(background);

    Engine::Canvas& canvas = Engine::UIObject::CreateCanvas(scene, "screenshot canvas");
    canvas.Object().AddComponent<Engine::OffscreenCanvas>();
    canvas.SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize);
    canvas.SetScaleFactorSetting(scaleFactor);
    canvas.SetWorldCamera(&camera);

    Engine::GameObject& container = Engine::UIObject::Create("picture container", canvas.Object());
    Engine::RectTransform& box = Engine::UIObject::RectOf(container);
    box.SetAnchors({0, 0}, {1, 1});
    box.SetOffsetMin({0, 0});
    box.SetOffsetMax({0, 0});

    Engine::GameObject& picture = Engine::UIObject::Create("picture", container);
    Engine::UIObject::RectOf(picture).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    auto& creator = picture.AddComponent<PictureCreator>();

    return cameraObject.AddConfigured<ScreenshotManager>([&](ScreenshotManager& m) {
        m.screenshotCamera = &camera;
        m.screenshotCanvas = &canvas;
        m.pictureCreator = &creator;
    });
}

} // namespace Cobaltine::Tintwork
