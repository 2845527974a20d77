#pragma once
// The rect of a UI object, laid out relative to the rect of its parent object.
//
// Spaces (all y-up):
//   local   origin at this rect's pivot; Rect() spans (-pivot * size) .. ((1 - pivot) * size).
//   parent  the parent rect's local space; a root rect's parent space is canvas world space.
//   world   canvas world space: screen pixels for a canvas without a camera (a root canvas rect is
//           sized and scaled by its Canvas so that it covers the screen).
//   screen  backbuffer pixels, origin bottom-left: world mapped through the canvas camera, if any.
//
// Layout: size = parentSize * (anchorMax - anchorMin) + sizeDelta; the pivot sits at
// parentRect.min + parentSize * lerp(anchorMin, anchorMax, pivot) + anchoredPosition in parent space.
// local -> parent = Translate(pivot position) * Rotate(localRotation) * Scale(localScale).
//
// Placement is computed on demand from the parent chain and cached; a cache entry is valid while
// this rect is unchanged and its parent (same object, same computed state) is too, so reparenting
// and edits anywhere up the chain are always seen. Main thread only.
#include "common/Types.h"
#include "engine/Component.h"
#include "engine/ui/Affine2D.h"

#include <array>
#include <cstdint>

namespace Engine {

class Camera;
class Canvas;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    // --- layout values ---
    Cobaltine::Vec2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(Cobaltine::Vec2 v);
    Cobaltine::Vec2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(Cobaltine::Vec2 v);
    void SetAnchors(Cobaltine::Vec2 min, Cobaltine::Vec2 max);
    // Fractions of the rect's width and height; (0.5, 0.5) is the centre.
    Cobaltine::Vec2 Pivot() const { return pivot; }
    void SetPivot(Cobaltine::Vec2 v);
    // Pivot offset from the anchor reference point, in parent units.
    Cobaltine::Vec2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(Cobaltine::Vec2 v);
    // Size beyond the span of the anchors (the plain size when both anchors coincide).
    Cobaltine::Vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Cobaltine::Vec2 v);
    // Lower-left corner relative to the lower-left anchor, and upper-right corner relative to the
    // upper-right anchor. Setting one keeps the other corner where it is.
    Cobaltine::Vec2 OffsetMin() const;
    void SetOffsetMin(Cobaltine::Vec2 v);
    Cobaltine::Vec2 OffsetMax() const;
    void SetOffsetMax(Cobaltine::Vec2 v);
    Cobaltine::Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Cobaltine::Vec3 v);
    // Rotation about the pivot, counter-clockwise degrees (the z Euler angle).
    float LocalRotation() const { return localRotation; }
    void SetLocalRotation(float degrees);
    // Euler angles with only z used (x and y are kept but do not affect a 2D rect).
    Cobaltine::Vec3 LocalEulerAngles() const { return {eulerXY.x, eulerXY.y, localRotation}; }
    void SetLocalEulerAngles(Cobaltine::Vec3 v);

    // Size along one axis, keeping the anchors (sizeDelta changes by the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors both ends of the axis to one parent edge, then places the rect inset from it.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // --- derived placement ---
    // Local rect (pivot origin).
    Cobaltine::RectF Rect() const;
    float Width() const { return Rect().width; }
    float Height() const { return Rect().height; }
    Cobaltine::Vec2 Size() const { return Rect().Size(); }
    // The parent's local rect; a zero rect at the origin for a root.
    Cobaltine::RectF ParentRect() const;
    // The pivot in parent space. Setting it moves anchoredPosition by the difference.
    Cobaltine::Vec2 LocalPosition() const;
    void SetLocalPosition(Cobaltine::Vec2 p);
    // The pivot in world space. Setting it moves anchoredPosition so the pivot lands there.
    Cobaltine::Vec2 WorldPosition() const;
    void SetWorldPosition(Cobaltine::Vec2 p);
    // The pivot in screen pixels through the canvas camera (equal to WorldPosition without one).
    Cobaltine::Vec2 ScreenPosition() const;
    void SetScreenPosition(Cobaltine::Vec2 p);

    Affine2D LocalToParentMatrix() const;
    Affine2D LocalToWorldMatrix() const;
    // Through the given camera (nullptr: world is screen).
    Affine2D LocalToScreenMatrix(const Camera* camera) const;
    // Through the camera of this rect's root canvas, if it has one. What the renderer draws with.
    Affine2D LocalToScreenMatrix() const;

    // Corners of Rect() in order bottom-left, top-left, top-right, bottom-right.
    std::array<Cobaltine::Vec2, 4> LocalCorners() const;
    std::array<Cobaltine::Vec2, 4> WorldCorners() const;
    std::array<Cobaltine::Vec2, 4> ScreenCorners() const;
    // Axis-aligned bounds of ScreenCorners().
    Cobaltine::RectF ScreenBounds() const;

    Cobaltine::Vec2 LocalToScreen(Cobaltine::Vec2 local, const Camera* camera) const;
    // False (out unchanged) when the rect is degenerate (a zero scale) or the camera's view is.
    bool ScreenToLocal(Cobaltine::Vec2 screen, const Camera* camera, Cobaltine::Vec2& local) const;
    bool WorldToLocal(Cobaltine::Vec2 world, Cobaltine::Vec2& local) const;
    // Inside Rect() (min edges inclusive, max edges exclusive), for a screen point.
    bool ContainsScreenPoint(Cobaltine::Vec2 screen, const Camera* camera) const;
    // The toolkit-style static form of ScreenToLocal.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Cobaltine::Vec2 screen,
                                                   const Camera* camera, Cobaltine::Vec2& local);

    // --- tree ---
    // The rect of the parent object; nullptr for a root or a parent without one.
    RectTransform* ParentRectTransform() const;
    // Nearest enclosing canvas (this object or a parent), and the topmost one.
    Canvas* GetCanvas() const;
    Canvas* RootCanvas() const;
    // The camera of the root canvas; nullptr when drawn straight onto the screen.
    Camera* CanvasCamera() const;
    // Reparents the object. keepWorldPlacement false keeps the local layout values (the common case);
    // true adjusts anchoredPosition, rotation and scale so the rect stays where it is on screen
    // (exact for position; rotation and scale assume parents without skew).
    void SetParent(GameObject* parent, bool keepWorldPlacement);

    // Changes whenever this rect's computed placement may have changed (a cheap equality check for
    // caches in graphics and renderers).
    uint64_t PlacementSerial() const;

    // The canvas that sizes this rect to its screen (set by Canvas; nullptr otherwise).
    void SetDrivenBy(Canvas* canvas);

private:
    void MarkDirty() { dirty = true; }
    void Validate() const;

    Cobaltine::Vec2 anchorMin{0.5f, 0.5f};
    Cobaltine::Vec2 anchorMax{0.5f, 0.5f};
    Cobaltine::Vec2 pivot{0.5f, 0.5f};
    Cobaltine::Vec2 anchoredPosition{0, 0};
    Cobaltine::Vec2 sizeDelta{100, 100};
    Cobaltine::Vec3 localScale{1, 1, 1};
    float localRotation = 0;
    Cobaltine::Vec2 eulerXY{0, 0};
    Canvas* drivenBy = nullptr; // observer; the canvas clears it when destroyed

    // Cache (see the file comment). serial is unique across all rects for each computation.
    mutable bool dirty = true;
    mutable const RectTransform* cachedParent = nullptr;
    mutable uint64_t cachedParentSerial = 0;
    mutable uint64_t serial = 0;
    mutable Cobaltine::RectF rect;
    mutable Cobaltine::RectF parentRect;
    mutable Cobaltine::Vec2 localPosition;
    mutable Affine2D localToParent;
    mutable Affine2D localToWorld;
};

} // namespace Engine
