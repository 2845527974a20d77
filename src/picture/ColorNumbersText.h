#pragma once
// All colour numbers of a picture as one mesh. The label's own string is always "0123456789": it is
// laid out once in the configured font, and the ten glyph quads are copied, scaled and placed at
// every uncoloured region's number point (ColorNumberLayout). One layout serves every number, and
// all numbers share the font atlas and the label's colour.
//
// The label's rect covers the picture with its pivot at (0, 0), so its local units are picture
// pixels. The mesh changes only on a rebuild request (after colouring, and on every zoom step when
// MinSizeToShow changes); setting a property does not request one.
#include "engine/gfx/Text.h"
#include "picture/ColorNumberLayout.h"

namespace Cobaltine::Tintwork {

class LevelData;

class ColorNumbersText : public Engine::Text {
public:
    // The size the digits are laid out at (canvas units); glyph units are this layout's.
    static constexpr float LayoutFontSize = 300;

    LevelData* GetLevelData() const { return levelData; }
    void SetLevelData(LevelData* level) { levelData = level; }
    float LetterSpacing() const { return settings.letterSpacing; }
    void SetLetterSpacing(float v) { settings.letterSpacing = v; }
    float MaxNumberSize() const { return settings.maxNumberSize; }
    void SetMaxNumberSize(float v) { settings.maxNumberSize = v; }
    float MinNumberSize() const { return settings.minNumberSize; }
    void SetMinNumberSize(float v) { settings.minNumberSize = v; }
    float Padding() const { return settings.padding; }
    void SetPadding(float v) { settings.padding = v; }
    float MinSizeToShow() const { return settings.minSizeToShow; }
    void SetMinSizeToShow(float v) { settings.minSizeToShow = v; }
    const ColorNumberSettings& Settings() const { return settings; }
    // A region (index in the level's region list) whose number this mesh leaves out while another
    // graphic draws it (a shaking number); -1: none. Requests a rebuild when it changes.
    int HiddenRegion() const { return hiddenRegion; }
    void SetHiddenRegion(int regionIndex);
    // Drawn size over clamped size (the player's number size); 1 draws the configured sizes.
    float SizeScale() const { return settings.sizeScale; }
    void SetSizeScale(float v) { settings.sizeScale = v; }

protected:
    void OnPopulateMesh(Engine::UIMesh& mesh) override;

private:
    LevelData* levelData = nullptr; // observer; none draws the plain digits
    ColorNumberSettings settings;
    int hiddenRegion = -1;
    std::vector<Engine::UIVertex> numbers; // reused between rebuilds: each overwrites the last
};

} // namespace Cobaltine::Tintwork
