/*
 * Small builders that create UI objects under a parent and set up their rects and components,
 * returning references so that callers can adjust the result. Box is the base: cards, labels and
 * pill buttons are placed through it, and Shape gives an object its coloured, rounded image. The
 * sums rely on Box's convention of a top-left anchor and pivot, which PivotAtCentre expects to
 * find. MakeScrollGrid assembles the nested view, viewport and content, but leaves filling and
 * connecting them to the caller.
 */
#include "app/GalleryWidgets.h"

#include "engine/GameObject.h"
#include "engine/gfx/UIImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClipMask.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIObject.h"

namespace Cobaltine::Tintwork::Gallery {

using Engine::GameObject;
using Engine::RectTransform;

RgbaColor Pale(RgbaColor c, float amount) {
    return RgbaColor(c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a);
}

GameObject& Box(GameObject& parent, const char* name, float x, float yDown, float w, float h) {
    GameObject& o = Engine::UIObject::Create(name, parent);
    auto& rt = Engine::UIObject::RectOf(o);
    // Both anchors sit on one point, so the size delta is the size itself and does not follow the
    // parent.
    rt.SetAnchors({0, 1}, {0, 1});
    rt.SetPivot({0, 1});
    // Canvas y grows upwards, hence the minus: a box 136 down is at y = -136.
    rt.SetAnchoredPosition({x, -yDown});
    rt.SetSizeDelta({w, h});
    return o;
}

GameObject& Fill(GameObject& parent, const char* name) {
    GameObject& o = Engine::UIObject::Create(name, parent);
    auto& rt = Engine::UIObject::RectOf(o);
    rt.SetAnchors({0, 0}, {1, 1});
    // With anchors on opposite corners the size delta is a difference from the parent's size, so
    // zero means equally large.
    rt.SetSizeDelta({0, 0});
    return o;
}

void PivotAtCentre(GameObject& o) {
    auto& rt = *o.GetComponent<RectTransform>();
    // Position and size are read before the pivot changes. The sum below assumes a rect as Box
    // makes it: the badge at (400, -18) with size 68 moves to (434, -52). A second call would
    // shift the object by another half size.
    const Vec2 p = rt.AnchoredPosition(), size = rt.SizeDelta();
    rt.SetPivot({0.5f, 0.5f});
    rt.SetAnchoredPosition({p.x + size.x * 0.5f, p.y - size.y * 0.5f});
}

Engine::UIImage& Shape(GameObject& o, RgbaColor color, float radius) {
    // Adds a new image on each call, so call it once per object and use the returned reference for
    // further changes.
    auto& img = o.AddComponent<Engine::UIImage>();
    img.SetColor(color);
    img.SetCornerRadius(radius);
    return img;
}

GameObject& Card(GameObject& parent, const char* name, float x, float yDown, float w, float h) {
    // The shadow is a sibling made before the card, so it lies behind and shows 3 units below it.
    // Only the card is returned; moving or hiding that later leaves the shadow where it is.
    Shape(Box(parent, "shadow", x, yDown + 3, w, h), Shadow, 20).SetRaycastTarget(false);
    GameObject& card = Box(parent, name, x, yDown, w, h);
    Shape(card, RgbaColor::White(), 20);
    return card;
}

Engine::Text& Label(GameObject& parent, const char* name, float x, float yDown, float w, float h,
                    const std::string& s, float size, RgbaColor color, Engine::TextAnchor anchor,
                    const char* font) {
    auto& t = Box(parent, name, x, yDown, w, h).AddComponent<Engine::Text>();
    t.SetText(s);
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetAlignment(anchor);
    // A null font keeps the one the text component starts with.
    if (font)
        t.SetFont(font);
    // A caption covers its whole button, so it must not take the presses meant for it.
    t.SetRaycastTarget(false);
    return t;
}

Engine::Button& PillButton(GameObject& parent, const char* name, float x, float yDown, float w,
                           RgbaColor color, const std::string& caption, float height) {
    GameObject& o = Box(parent, name, x, yDown, w, height);
    // Half the height as radius makes the ends semicircles: 22 for the default height of 44.
    Shape(o, color, height / 2);
    auto& button = o.AddComponent<Engine::Button>();
    button.SetPressedTint(RgbaColor(0.82f, 0.82f, 0.86f, 1));
    button.SetDisabledTint(RgbaColor(1, 1, 1, 0.45f));
    // Pills lower than 40 get the smaller caption size of 15.
    Label(o, "caption", 0, 0, w, height, caption, height < 40 ? 15 : 18, RgbaColor::White(),
          Engine::TextAnchor::MiddleCenter);
    return button;
}

ScrollGrid MakeScrollGrid(GameObject& view, Vec2 cellSize) {
    Shape(view, RgbaColor::FromBytes(246, 241, 235), 16); // catches presses between the tiles
    auto& scroll = view.AddComponent<Engine::ScrollRect>();
    GameObject& viewport = Engine::UIObject::Create("viewport", view);
    auto& vrt = Engine::UIObject::RectOf(viewport);
    vrt.SetAnchors({0, 0}, {1, 1});
    vrt.SetOffsetMin({4, 4});
    vrt.SetOffsetMax({-4, -4});
    viewport.AddComponent<Engine::ClipMask>();
    GameObject& content = Engine::UIObject::Create("content", viewport);
    auto& crt = Engine::UIObject::RectOf(content);
    // Anchored along the viewport's top edge with the pivot there too: the width follows the
    // viewport, and the height, zero for now, grows downwards when the grid fits it to its rows.
    crt.SetAnchors({0, 1}, {1, 1});
    crt.SetPivot({0.5f, 1});
    crt.SetSizeDelta({0, 0});
    auto& grid = content.AddComponent<Engine::GridLayoutGroup>();
    // The column count is fixed, so a cell width w needs 5 * w + 48 units of viewport width, gaps
    // and padding included.
    grid.SetColumnCount(5);
    grid.SetCellSize(cellSize);
    grid.SetSpacing({8, 8});
    grid.SetPadding({8, 8, 8, 8});
    grid.SetFitHeight(true);
    // These pointers own nothing; the components belong to the objects made here and are valid
    // only as long as those.
    return {&scroll, &vrt, &crt, &grid};
}

} // namespace Cobaltine::Tintwork::Gallery
