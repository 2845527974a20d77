#include "PictureRenderer.h"

#include <algorithm>

namespace Preview {

using Cobaltine::Tintwork::LevelFileData;
using Cobaltine::Tintwork::Region;

namespace {

// The dark line colour of the art, for the gaps between regions.
constexpr double OutlineR = 0x2b / 255.0, OutlineG = 0x24 / 255.0, OutlineB = 0x38 / 255.0;

// All triangles of a region as one path, filled once with the non-zero rule, so no seam appears
// between triangles of the same region.
void RegionPath(cairo_t* cr, const Region& region) {
    const auto& pts = region.points;
    for (size_t t = 0; t + 2 < region.triangles.size(); t += 3) {
        for (size_t k = 0; k < 3; ++k) {
            // Index validity is guaranteed by the parser, which refuses entries outside points.
            const auto& p = pts[static_cast<size_t>(region.triangles[t + k])];
            double px = p.x + region.bounds.minX;
            double py = p.y + region.bounds.minY;
            if (k == 0)
                cairo_move_to(cr, px, py);
            else
                cairo_line_to(cr, px, py);
        }
        cairo_close_path(cr);
    }
}

} // namespace

void PictureRenderer::Draw(cairo_t* cr, const LevelFileData& level, double x, double y, double size,
                           Style style) {
    if (level.imageWidth < 1 || level.imageHeight < 1)
        return;
    double scale = size / std::max(level.imageWidth, level.imageHeight);
    double w = level.imageWidth * scale, h = level.imageHeight * scale;
    double ox = x + (size - w) / 2, oy = y + (size - h) / 2;

    cairo_save(cr);
    cairo_rectangle(cr, ox, oy, w, h);
    cairo_set_source_rgb(cr, OutlineR, OutlineG, OutlineB);
    cairo_fill(cr);
    // Picture space to device space: y up becomes y down.
    cairo_translate(cr, ox, oy + h);
    cairo_scale(cr, scale, -scale);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (const Region& region : level.regions) {
        if (region.colorIndex < 0) {
            cairo_set_source_rgb(cr, 0.85, 0.85, 0.88); // never coloured: shown as a grey area
        } else if (style == Style::Uncoloured) {
            cairo_set_source_rgb(cr, 1, 1, 1);
        } else {
            const auto& c = level.colors[static_cast<size_t>(region.colorIndex)];
            cairo_set_source_rgb(cr, c.r, c.g, c.b);
        }
        RegionPath(cr, region);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

} // namespace Preview
