/*
 * Draws a sheet of level previews with cairo, in titled categories of image pairs, uncoloured
 * beside coloured, and saves it as a PNG. WritePng runs over the categories twice: first to add up
 * the height, because the surface needs its size when it is created, then to draw. Both passes use
 * the same row arithmetic and spacing constants, so a change to the layout must be made in both.
 */
#include "ContactSheet.h"

#include "PictureRenderer.h"

#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <set>

namespace Preview {

namespace {

constexpr double Margin = 24;
constexpr double Gap = 8;      // between the two images of a pair
constexpr double PairGap = 32; // between pairs
constexpr double TitleHeight = 44;
constexpr double CaptionHeight = 34;

// x and y give the start of the baseline, not the top of the text, which is why callers add an
// offset to y.
void Text(cairo_t* cr, double x, double y, double size, bool bold, const std::string& text) {
    cairo_select_font_face(cr, "Quicksand", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

// Counts only regions with a colour index of 0 or more. The set counts each index once, so regions
// with indices 0, 0, 2 and -1 give "3 regions, 2 colours".
std::string Figures(const Cobaltine::Tintwork::LevelFileData& level) {
    std::set<int> used;
    int colourable = 0;
    for (const auto& region : level.regions) {
        if (region.colorIndex >= 0) {
            ++colourable;
            used.insert(region.colorIndex);
        }
    }
    return std::to_string(colourable) + " regions, " + std::to_string(used.size()) + " colours";
}

} // namespace

bool ContactSheet::WritePng(const std::string& path) const {
    const double pairWidth = 2 * Cell + Gap;
    const double width = 2 * Margin + PairsPerRow * pairWidth + (PairsPerRow - 1) * PairGap;
    double height = Margin;
    for (const Category& category : categories) {
        // Division rounded up, so a partly filled last row gets its full height: at 3 pairs a row,
        // 7 entries would need (7 + 2) / 3 = 3 rows. An empty category takes just its title.
        size_t rows = (category.entries.size() + PairsPerRow - 1) / PairsPerRow;
        height += TitleHeight + static_cast<double>(rows) * (Cell + CaptionHeight + Gap);
    }
    height += Margin;

    // Rounding up keeps a fractional size from cutting off the edge. RGB24 has no transparency,
    // and the whole surface is painted before anything else is drawn.
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.96, 0.95, 0.93);
    cairo_paint(cr);

    double y = Margin;
    for (const Category& category : categories) {
        cairo_set_source_rgb(cr, 0.17, 0.14, 0.22);
        Text(cr, Margin, y + 30, 26, true, category.name);
        y += TitleHeight;
        for (size_t i = 0; i < category.entries.size(); ++i) {
            const Entry& entry = category.entries[i];
            // Entries fill a row from left to right: the remainder selects the column and the
            // quotient the row.
            double x = Margin + static_cast<double>(i % PairsPerRow) * (pairWidth + PairGap);
            double cy = y + static_cast<double>(i / PairsPerRow) * (Cell + CaptionHeight + Gap);
            std::string caption = entry.id + (entry.locked ? "  (locked)" : "");
            std::string detail;
            // An entry without a level still takes its place, as a red panel as wide as both
            // images with its error text in the detail line.
            if (entry.level) {
                PictureRenderer::Draw(cr, *entry.level, x, cy, Cell, PictureRenderer::Style::Uncoloured);
                PictureRenderer::Draw(cr, *entry.level, x + Cell + Gap, cy, Cell,
                                      PictureRenderer::Style::Coloured);
                detail = Figures(*entry.level) + (entry.detail.empty() ? "" : ", " + entry.detail);
            } else {
                cairo_set_source_rgb(cr, 0.85, 0.2, 0.25);
                cairo_rectangle(cr, x, cy, pairWidth, Cell);
                cairo_fill(cr);
                detail = entry.error;
            }
            cairo_set_source_rgb(cr, 0.17, 0.14, 0.22);
            // The two baselines, 15 and 30 below the image, lie within CaptionHeight (34).
            Text(cr, x, cy + Cell + 15, 13, true, caption);
            cairo_set_source_rgb(cr, 0.4, 0.37, 0.45);
            Text(cr, x, cy + Cell + 30, 11, false, detail);
        }
        // Must match the height added for this category in the first pass, or later categories
        // would run off the surface or leave a gap.
        size_t rows = (category.entries.size() + PairsPerRow - 1) / PairsPerRow;
        y += static_cast<double>(rows) * (Cell + CaptionHeight + Gap);
    }

    cairo_destroy(cr);
    // A cairo surface keeps its error state, so a surface that could not be created, for instance
    // because it is too large, is also reported here. The status is a plain value and remains
    // usable after the surface is destroyed.
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "tintwork-preview: cannot write %s: %s\n", path.c_str(),
                     cairo_status_to_string(status));
        return false;
    }
    return true;
}

} // namespace Preview
