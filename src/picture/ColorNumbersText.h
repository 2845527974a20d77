#pragma once
// All colour numbers of a picture as one mesh. The label's own string is always "0123456789": it is
// laid out once in the configured font, and the ten glyph quads are copied, scaled and placed at
// every uncoloured region's number point (ColorNumberLayout). One layout serves every number, and
// all numbers share the font atlas and the label's colour.
//
// The label's rect covers the picture with its pivot at (0, 0), so its local units are picture
// pixels. The mesh is rebuilt only on request (a zoom step that changes MinSizeToShow, the number
// size, the colour, a new level or progress that changed wholesale); setting a property does not
// request one. A region coloured after the build, and the number hidden while it shakes, are
// changed in place instead (OnRegionColored, SetHiddenRegion): the triangles of that one number
// collapse onto one vertex, or are written again, and nothing else of the mesh is touched. The mesh
// then draws exactly what a rebuild would (a rebuild leaves those numbers out).
#include "engine/gfx/Text.h"
#include "picture/ColorNumberLayout.h"

namespace Cobaltine::Tintwork {

class LevelData;

class ColorNumbersText : public Engine::Text {
public:
    // The size the digits are laid out at (canvas units); glyph units are this layout's.
    static constexpr float LayoutFontSize = 300;

    LevelData* GetLevelData() const { return levelData; }
    // Requests a rebuild when the level changes.
    void SetLevelData(LevelData* level) {
        if (level != levelData)
            SetVerticesDirty();
        levelData = level;
    }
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
    // graphic draws it (a shaking number); -1: none. A built mesh is changed in place.
    int HiddenRegion() const { return hiddenRegion; }
    void SetHiddenRegion(int regionIndex);
    // The region (index in the level's region list) was just coloured: its number leaves a built
    // mesh in place; nothing when the mesh does not draw it or a rebuild is due anyway.
    void OnRegionColored(int regionIndex);
    // Drawn size over clamped size (the player's number size); 1 draws the configured sizes.
    float SizeScale() const { return settings.sizeScale; }
    void SetSizeScale(float v) { settings.sizeScale = v; }

protected:
    void OnPopulateMesh(Engine::UIMesh& mesh) override;

private:
    // Collapses or writes again the triangles of a region's number in the built mesh.
    void Hide(int regionIndex);
    void Show(int regionIndex);

    LevelData* levelData = nullptr; // observer; none draws the plain digits
    ColorNumberSettings settings;
    int hiddenRegion = -1;
    std::vector<Engine::UIVertex> numbers; // reused between rebuilds: each overwrites the last
    std::vector<NumberRun> runs;           // of numbers, reused the same way
    // Per region of the level, as last built or changed: the triangle indices of its number in the
    // mesh (NotInMesh: the mesh does not draw it, or no longer: it was coloured), and whether they
    // are collapsed while the number is hidden. A number's triangles name consecutive vertices from
    // the first one, so they can always be written again from that vertex.
    static constexpr uint32_t NotInMesh = UINT32_MAX;
    struct Place {
        uint32_t firstIndex = NotInMesh;
        uint32_t indexCount : 31 = 0;
        uint32_t hidden : 1 = 0;
    };
    std::vector<Place> places;
};

} // namespace Cobaltine::Tintwork
