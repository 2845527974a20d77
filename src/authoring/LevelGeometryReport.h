#pragma once
// Quality figures of a level file on its own, without the picture it came from: sizes, the
// smallest inscribed radius of a colourable region (its triangles joined into a polygon, GEOS),
// regions below the tappable size, number points that miss their region, and the share of the
// picture the regions cover.
#include "levels/LevelFileData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Authoring {

// A colourable region too thin to see at the fitted zoom (SliverRule).
struct SliverRegion {
    int region = -1;
    int numberX = 0, numberY = 0; // picture pixels, origin bottom-left
    double width = 0;             // twice the inscribed radius, pixels
    double area = 0;              // square pixels
};

struct LevelGeometryFigures {
    int regions = 0;
    int colorableRegions = 0;
    int colors = 0;
    double smallestRadius = 0;
    int smallestRegion = -1;
    int regionsBelowTappable = 0;
    int numbersOutside = 0;
    int64_t vertices = 0;
    int64_t triangles = 0;
    int64_t fileBytes = 0;
    double pictureCovered = 0; // triangle area over picture area
    std::vector<SliverRegion> slivers;
    double sliverWidth = 0; // the thin width of this picture's size
};

class LevelGeometryReport {
public:
    static LevelGeometryFigures Measure(const Cobaltine::Tintwork::LevelFileData& level, int64_t fileBytes,
                                        double minRadius);
    static std::string Format(const LevelGeometryFigures& figures, double minRadius);
};

} // namespace Authoring
