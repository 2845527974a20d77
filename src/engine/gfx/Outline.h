#pragma once
// Outline effect: draws the graphic on the same object four more times beneath itself, shifted by
// (+-distance.x, +-distance.y) in the rect's local units and coloured with the effect colour (its
// alpha multiplied by each vertex's alpha), so shapes and text get a border of that width.
// The UI renderer applies it; the graphic's own mesh is left untouched.
#include "common/Types.h"
#include "engine/Component.h"

namespace Engine {

class Outline : public Component {
public:
    Cobaltine::Vec2 EffectDistance() const { return effectDistance; }
    void SetEffectDistance(Cobaltine::Vec2 d) { effectDistance = d; }
    Cobaltine::RgbaColor EffectColor() const { return effectColor; }
    void SetEffectColor(Cobaltine::RgbaColor c) { effectColor = c; }
    // Whether the effect colour's alpha is multiplied by the graphic's vertex alpha (default true).
    bool UseGraphicAlpha() const { return useGraphicAlpha; }
    void SetUseGraphicAlpha(bool v) { useGraphicAlpha = v; }

private:
    Cobaltine::Vec2 effectDistance{1, -1};
    Cobaltine::RgbaColor effectColor{0, 0, 0, 0.5f};
    bool useGraphicAlpha = true;
};

} // namespace Engine
