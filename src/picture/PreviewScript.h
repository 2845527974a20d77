#pragma once
// Scripts for the level preview: where to tap so that a tap lands in a region, and a script that
// colours every region of a level through the real input path (for demos and the whole-picture
// test). The preview adds the steps "tap-colour N" (the palette swatch numbered N), "tap-picture X
// Y" (the screen point where picture pixel (X, Y) is drawn now) and "expect-finished".
#include "levels/LevelFileData.h"

#include <string>
#include <vector>

namespace Cobaltine::Tintwork {

struct TapTarget {
    int region = -1;
    int x = 0, y = 0; // picture pixels
    int margin = 0;   // every pixel within this Chebyshev distance is in the same region
};

struct PreviewScript {
    // Margin sought around a target, in picture pixels: a tap through the screen may land this far
    // off when the picture is drawn smaller than its pixel size.
    static constexpr int WantedMargin = 2;

    // One target per colourable region, in region order: the pixel nearest the region's number
    // point whose neighbourhood (up to WantedMargin) the colouring rules give to this region. A
    // region with no such pixel at all gets none (margin -1, region -1 is never returned).
    static std::vector<TapTarget> Targets(const LevelFileData& file);
    // A script that selects each colour in turn and taps every region of it, with screenshots
    // "<shots>-start.png", "<shots>-half.png" and "<shots>-end.png" (no screenshots when shots is
    // empty), ending with expect-finished.
    static std::string ColourEveryRegion(const LevelFileData& file, const std::string& shots);
};

} // namespace Cobaltine::Tintwork
