#pragma once
// The root of a UI tree. A root canvas sizes its object's RectTransform to the screen (or to a
// render target), divided by the scale factor, and scales it back up by the scale factor, so the
// tree below is laid out in canvas units while world space stays in screen pixels. A canvas on a
// non-root UI object is a nested canvas: it draws in place and takes the root's scale and camera.
//
// Drawing order: root canvases by SortingOrder (then scene order); inside a canvas, parents before
// children and earlier siblings before later ones (later ones are on top). CollectGraphics produces
// that order together with the state each graphic inherits, so the renderer and the event system
// agree on what is drawn, faded, clipped and hit.
#include "common/Types.h"
#include "engine/Component.h"

#include <optional>
#include <vector>

namespace Engine {

class Camera;
class Graphic;
class RectTransform;
class Scene;

class Canvas : public Component {
public:
    enum class ScaleMode {
        ConstantPixelSize,  // scale factor = ScaleFactorSetting()
        ScaleWithScreenSize // scale factor from the reference resolution (see ScaleFactor)
    };

    // One graphic to draw, in draw order, with what it inherits from its ancestors.
    struct DrawEntry {
        Graphic* graphic = nullptr;
        // Multiply every vertex colour by this: the graphic's Tint() with its alpha multiplied by
        // the inherited CanvasGroup alpha.
        Cobaltine::RgbaColor tint;
        float groupAlpha = 1;
        // Screen-space (y-up pixels) clip rect of the enclosing ClipMasks, intersected.
        bool clipped = false;
        Cobaltine::RectF clipRect;
        bool interactable = true;       // inherited CanvasGroup interactable
        bool blocksRaycasts = true;     // inherited CanvasGroup blocksRaycasts
        const Camera* camera = nullptr; // the root canvas's camera
    };

    // --- configuration (set before creation or at any time) ---
    ScaleMode GetScaleMode() const { return scaleMode; }
    void SetScaleMode(ScaleMode mode);
    // Canvas units of the layout the UI was designed for (ScaleWithScreenSize).
    Cobaltine::Vec2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(Cobaltine::Vec2 v);
    // 0 matches the width, 1 the height, between: a logarithmic blend of the two ratios.
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float v);
    // The scale factor used by ConstantPixelSize.
    float ScaleFactorSetting() const { return scaleFactorSetting; }
    void SetScaleFactorSetting(float v);
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int v) { sortingOrder = v; }
    // The camera this canvas is drawn through (observer, may be null: straight onto the screen).
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera) { worldCamera = camera; }
    // Size of the surface this canvas covers, in pixels: the display unless overridden (a render
    // target of another size).
    Cobaltine::Vec2 ScreenSize() const;
    void SetTargetSizeOverride(std::optional<Cobaltine::Vec2> size);

    // --- derived ---
    // Screen pixels per canvas unit (the root canvas's for a nested canvas); always > 0.
    float ScaleFactor() const;
    // The display's safe area in screen pixels (y-up).
    Cobaltine::RectF SafeArea() const;
    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    const Canvas* RootCanvas() const;
    // Brings the canvas rect up to date with the screen now (otherwise done on demand).
    void Refresh();

    // Nearest enclosing canvas of an object (itself first), and the topmost.
    static Canvas* Of(const GameObject& object);
    static Canvas* RootOf(const GameObject& object);
    // Active, enabled root canvases of the scene in draw order.
    static std::vector<Canvas*> RootCanvases(const Scene& scene);
    // Every active, enabled graphic of this canvas's tree in draw order.
    void CollectGraphics(std::vector<DrawEntry>& out) const;
    // The same for the subtree at root (which may be any object of a canvas tree), with the state
    // root inherits from its ancestors. Appends to out.
    static void CollectGraphics(const GameObject& root, std::vector<DrawEntry>& out);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    float ComputeScaleFactor() const;

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Cobaltine::Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    float scaleFactorSetting = 1;
    int sortingOrder = 0;
    Camera* worldCamera = nullptr;
    std::optional<Cobaltine::Vec2> targetSizeOverride;
    // What the canvas rect was last laid out for.
    uint64_t appliedDisplayVersion = 0;
    bool settingsChanged = true;
};

} // namespace Engine
