#pragma once
// Draws one parsed level into a square cell of a cairo context, the way the game shows it: the
// outline colour behind everything (it shows in the gaps between regions), then every region's
// triangles filled, white for an uncoloured picture or with its palette colour for a coloured one.
// Level positions are picture pixels with y up; the cell is device space with y down.
#include "levels/LevelFileData.h"

#include <cairo.h>

namespace Preview {

class PictureRenderer {
public:
    enum class Style { Uncoloured, Coloured };

    // Fits the picture into the cell (x, y, size x size device pixels), keeping its aspect.
    static void Draw(cairo_t* cr, const Cobaltine::Tintwork::LevelFileData& level, double x, double y,
                     double size, Style style);
};

} // namespace Preview
