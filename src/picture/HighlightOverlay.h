#pragma once
// The highlight of the selected colour: a translucent dark overlay over every uncoloured region
// that is not of the selected colour, so that the regions still to colour in that colour stand out.
// Coloured regions are never darkened, nor is anything while no colour is selected.
//
// It sits in the picture container between the picture (its images, or the motion cache that
// stands in for them while a gesture moves the picture) and the colour numbers, filling the
// container with its pivot at (0, 0): its local units are picture pixels (y up), the units of the
// region polygons. It follows the picture creator: the level its images show and the colour they
// have selected. The mesh is built when that changes (a selection, a new level, the setting) and
// never per frame. Colouring a region of the selected colour does not change it (those are not in
// it); only a region of another colour coloured meanwhile (the progress of a level reset, or
// coloured outside play) builds it again, found by looking at the regions coloured since the last
// frame (the progress keeps them in colouring order). The overlay shares the level's parsed file while it
// draws it. Its mesh is empty while the highlight setting is off (the component stays enabled: it watches
// every frame). Main thread only.
#include "engine/gfx/RawImage.h"

#include <memory>

namespace Cobaltine::Tintwork {

class LevelData;
class PictureArea;
class PictureCreator;
struct LevelFileData;

class HighlightOverlay : public Engine::RawImage {
public:
    // The dark of the overlay: black at this opacity over the regions it covers.
    static constexpr float Darkness = 0.32f;

    // The overlay of area's picture, a new object in its container between the picture and the
    // numbers; none when the area is not initialised.
    static HighlightOverlay* Attach(PictureArea& area);

    // The region (index in the level's region list) is darkened now.
    bool Darkens(int regionIndex) const;
    // The selected colour the mesh was built for (-1: none, nothing darkened).
    int BuiltForColor() const { return builtColor; }
    // Times the mesh was built (a change of the selection builds it once).
    int BuildCount() const { return buildCount; }

protected:
    void OnUpdate() override;
    void OnPopulateMesh(Engine::UIMesh& mesh) override;

private:
    // What the overlay shows now: the level, the selected colour and whether it is on.
    struct Key {
        LevelData* level = nullptr;
        const LevelFileData* file = nullptr;
        int color = -1;
        bool on = false;
        bool operator==(const Key&) const = default;
    };
    Key CurrentKey() const;
    // Whether regions were coloured (or uncoloured) since the last look in a way that changes the
    // overlay; remembers the progress size.
    bool ProgressChangesOverlay();

    PictureCreator* creator = nullptr; // observer: the picture whose selection is followed
    Key key;
    std::shared_ptr<const LevelFileData> file; // shared while drawn
    int builtColor = -1;
    int buildCount = 0;
    size_t seenColoured = 0; // coloured regions of key.level at the last look
};

} // namespace Cobaltine::Tintwork
