/*
 * Lays out root canvases against the screen and flattens a UI tree into a draw list. Setters only
 * mark the settings as changed; Refresh compares that flag and the display version with what was
 * last applied, then rewrites the root's RectTransform. CollectGraphics gathers what the starting
 * object inherits from above, and Visit carries that state down the tree, appending one entry per
 * graphic.
 */
#include "engine/ui/Canvas.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ClipMask.h"
#include "engine/ui/Display.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

using Cobaltine::RectF;
using Cobaltine::RgbaColor;
using Cobaltine::Vec2;

void Canvas::SetScaleMode(ScaleMode mode) {
    scaleMode = mode;
    settingsChanged = true;
}
void Canvas::SetReferenceResolution(Vec2 v) {
    referenceResolution = v;
    settingsChanged = true;
}
void Canvas::SetMatchWidthOrHeight(float v) {
    // Keeps the blend in ComputeScaleFactor between the two ratios, never beyond either.
    matchWidthOrHeight = std::clamp(v, 0.0f, 1.0f);
    settingsChanged = true;
}
void Canvas::SetScaleFactorSetting(float v) {
    scaleFactorSetting = v;
    settingsChanged = true;
}
void Canvas::SetTargetSizeOverride(std::optional<Vec2> size) {
    targetSizeOverride = size;
    settingsChanged = true;
}

Camera* Canvas::WorldCamera() const {
    // A nested canvas's own camera is ignored in favour of the root's. RootCanvas returns the
    // topmost canvas, so this recursion goes one level deep.
    if (!IsRootCanvas())
        if (const Canvas* root = RootCanvas(); root && root != this)
            return root->WorldCamera();
    return worldCamera;
}

Vec2 Canvas::ScreenSize() const {
    return targetSizeOverride ? *targetSizeOverride : Display::Size();
}

float Canvas::ComputeScaleFactor() const {
    float s = scaleFactorSetting;
    if (scaleMode == ScaleMode::ScaleWithScreenSize) {
        const Vec2 screen = ScreenSize();
        // log2 and the division need positive sizes. A minimised window or an unset reference
        // falls back to a scale of 1.
        if (referenceResolution.x > 0 && referenceResolution.y > 0 && screen.x > 0 && screen.y > 0) {
            // Blend in log space so that doubling one side and halving the other cancel out.
            const double lw = std::log2(double(screen.x) / referenceResolution.x);
            const double lh = std::log2(double(screen.y) / referenceResolution.y);
            // With reference 1080x1920, screen 2160x960 and match 0.5, lw is 1 and lh is -1, so
            // the exponent is 0 and the scale is 1.
            s = float(std::exp2(lw + (lh - lw) * matchWidthOrHeight));
        } else {
            s = 1;
        }
    }
    // Callers divide by this value, so a zero, negative or non-finite setting becomes 1 here; the
    // setter stores it as given.
    return (std::isfinite(s) && s > 0) ? s : 1.0f;
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    return (root ? root : this)->ComputeScaleFactor();
}

RectF Canvas::SafeArea() const {
    return Display::SafeArea();
}

bool Canvas::IsRootCanvas() const {
    if (!HasObject())
        return true;
    for (const GameObject* p = Object().Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>())
            return false;
    return true;
}

const Canvas* Canvas::RootCanvas() const {
    if (!HasObject())
        return this;
    // Keeps walking past the nearest canvas, since the last one found going up is the topmost.
    const Canvas* top = this;
    for (const GameObject* p = Object().Parent(); p; p = p->Parent())
        if (const Canvas* c = p->GetComponent<Canvas>())
            top = c;
    return top;
}

Canvas* Canvas::RootCanvas() {
    return const_cast<Canvas*>(std::as_const(*this).RootCanvas());
}

void Canvas::Refresh() {
    // A nested canvas leaves before the changed flag is cleared, so the pending layout still
    // happens if it later becomes a root.
    if (!HasObject() || !IsRootCanvas())
        return;
    if (!settingsChanged && appliedDisplayVersion == Display::Version())
        return;
    settingsChanged = false;
    appliedDisplayVersion = Display::Version();
    auto* rt = Object().GetComponent<RectTransform>();
    if (!rt)
        return;
    const float s = ComputeScaleFactor();
    const Vec2 screen = ScreenSize();
    // Canvas units span the screen; the scale maps them back to pixels; the pivot sits at the
    // screen's centre so world space equals screen pixels.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    // With default settings on a 540x960 screen, s is 0.5: the size becomes 1080x1920 units,
    // scaled back to 540x960 pixels and centred at (270, 480).
    rt->SetSizeDelta(screen / s);
    rt->SetLocalScale({s, s, 1});
    rt->SetLocalRotation(0);
    rt->SetAnchoredPosition(screen / 2);
}

void Canvas::OnCreate() {
    auto* rt = Object().GetComponent<RectTransform>();
    // Refresh does nothing without a RectTransform, so one is added first.
    if (!rt)
        rt = &Object().AddComponent<RectTransform>();
    if (IsRootCanvas())
        rt->SetDrivenBy(this);
    settingsChanged = true;
    Refresh();
}

void Canvas::OnDestroy() {
    // Undoes the registration made in OnCreate, so the RectTransform does not keep naming a
    // destroyed canvas as its driver.
    if (auto* rt = Object().GetComponent<RectTransform>())
        rt->SetDrivenBy(nullptr);
}

Canvas* Canvas::Of(const GameObject& object) {
    return object.GetComponentInParent<Canvas>();
}

Canvas* Canvas::RootOf(const GameObject& object) {
    // Unlike the member RootCanvas, this yields null when no canvas encloses the object.
    Canvas* top = nullptr;
    for (const GameObject* o = &object; o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>())
            top = c;
    return top;
}

std::vector<Canvas*> Canvas::RootCanvases(const Scene& scene) {
    std::vector<Canvas*> out;
    // Looks only at the scene's root objects, not at canvases further down.
    for (auto& root : scene.Roots()) {
        if (!root->ActiveInHierarchy() || root->IsDestroyed())
            continue;
        if (auto* c = root->GetComponent<Canvas>(); c && c->IsActiveAndEnabled())
            out.push_back(c);
    }
    // The stable sort keeps scene order among canvases with equal SortingOrder.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return out;
}

namespace {
// State handed down the tree. Visit takes it by value, so one object's groups and masks affect its
// own subtree and never its siblings.
struct Inherited {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    RectF clip;
};

void Visit(const GameObject& o, Inherited state, const Camera* camera, std::vector<Canvas::DrawEntry>& out) {
    // ActiveSelf is enough here, because inactive ancestors already ended the walk or were
    // rejected by CollectGraphics.
    if (!o.ActiveSelf() || o.IsDestroyed())
        return;
    for (auto* g : o.GetComponents<CanvasGroup>()) {
        if (!g->Enabled())
            continue;
        // The reset comes before this group's own values. With 0.5 inherited and an alpha of 0.8,
        // the result is 0.8 instead of 0.4. Clipping is not reset.
        if (g->IgnoreParentGroups())
            state.alpha = 1, state.interactable = true, state.blocksRaycasts = true;
        state.alpha *= g->Alpha();
        state.interactable = state.interactable && g->Interactable();
        state.blocksRaycasts = state.blocksRaycasts && g->BlocksRaycasts();
    }
    for (auto* m : o.GetComponents<ClipMask>()) {
        if (!m->IsActiveAndEnabled())
            continue;
        const RectF r = m->ScreenClipRect();
        // The first mask replaces the clip, as there is no valid rect to intersect with until
        // clipped is true.
        state.clip = state.clipped ? ClipMask::Intersect(state.clip, r) : r;
        state.clipped = true;
    }
    // Runs after the groups and masks, so they apply to graphics on the same object too.
    for (auto* g : o.GetComponents<Graphic>()) {
        if (!g->IsActiveAndEnabled() || !g->GetRectTransform())
            continue;
        Canvas::DrawEntry e;
        e.graphic = g;
        e.tint = g->Tint();
        e.tint.a *= state.alpha;
        e.groupAlpha = state.alpha;
        e.clipped = state.clipped;
        e.clipRect = state.clip;
        e.interactable = state.interactable;
        e.blocksRaycasts = state.blocksRaycasts;
        e.camera = camera;
        out.push_back(e);
    }
    // Children are appended after their parent's graphics and therefore drawn on top of them.
    for (auto& child : o.Children())
        Visit(*child, state, camera, out);
}
} // namespace

void Canvas::CollectGraphics(std::vector<DrawEntry>& out) const {
    if (HasObject())
        CollectGraphics(Object(), out);
}

void Canvas::CollectGraphics(const GameObject& root, std::vector<DrawEntry>& out) {
    if (!root.ActiveInHierarchy() || root.IsDestroyed())
        return;
    // What the subtree inherits from above root.
    Inherited state;
    // Starts at the parent because Visit applies root's own groups and masks. Starting at root
    // would count them twice, turning an alpha of 0.5 into 0.25.
    if (const GameObject* p = root.Parent()) {
        state.alpha = CanvasGroup::InheritedAlpha(*p);
        state.interactable = CanvasGroup::InheritedInteractable(*p);
        state.blocksRaycasts = CanvasGroup::InheritedBlocksRaycasts(*p);
        state.clipped = ClipMask::InheritedClip(*p, state.clip);
    }
    const Canvas* canvas = RootOf(root);
    // The camera is resolved once from the topmost canvas and shared by every entry of the
    // subtree.
    Visit(root, state, canvas ? canvas->WorldCamera() : nullptr, out);
}

} // namespace Engine
