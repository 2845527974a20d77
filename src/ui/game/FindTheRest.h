#pragma once
// "Find the rest": a button beside the hint button that zooms to the next region of the selected
// colour still to colour, one after the other on each press (in reading order of their number
// points: top row first, left to right; after the last, the first again), with the picture area's
// zoom-to animation that the hint uses. It costs nothing. The button is hidden while the selected
// colour has nothing left to colour (and while no level is shown).
//
// The component sits on an object that stays active (the gameplay layer), so it can show the button
// again; it looks at the selection and the progress every frame but recounts only when the level,
// the selected colour or the number of coloured regions changed. Main thread only.
#include "engine/Component.h"

#include <cstddef>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Cobaltine::Tintwork {

class ColorList;
class LevelData;
class PictureArea;

class FindTheRest : public Engine::Component {
public:
    // --- configuration ---
    PictureArea* pictureArea = nullptr;   // observer: zooms
    ColorList* colorList = nullptr;       // observer: the selected colour
    Engine::GameObject* button = nullptr; // observer: shown while there is something to find

    // The uncoloured regions of the colour (indices in the level's region list), in the order the
    // button visits them.
    static std::vector<int> RemainingInTurn(LevelData& level, int colorIndex);

    // Zooms to the region after the one visited last (the first when the colour changed or the
    // last one was the end of the turn); the region's index, or -1 when nothing is left.
    int Next();
    // The region visited last, or -1.
    int LastVisited() const { return lastRegion; }

protected:
    void OnUpdate() override;

private:
    LevelData* ActiveLevel() const;
    void Refresh();

    int lastRegion = -1, lastColor = -1;
    const LevelData* seenLevel = nullptr;
    int seenColor = -2;
    size_t seenColoured = 0;
    bool seenFile = false;
};

} // namespace Cobaltine::Tintwork
