/*
 * Measures a finished level and prints the figures as text. Measure rebuilds each region's polygon
 * from its stored triangles with GEOS, so the figures describe the level data itself rather than
 * the compiler's intermediate shapes. Coverage counts all regions, while the radius, number and
 * sliver checks apply only to those with a colour. Format turns the resulting figures into lines
 * and should be given the same minRadius.
 */
#include "authoring/LevelGeometryReport.h"

#include "authoring/GeosContext.h"
#include "authoring/NumberPlacer.h"
#include "authoring/SliverRule.h"

#include <cmath>
#include <cstdio>
#include <vector>

using Cobaltine::Tintwork::Region;

namespace Authoring {

namespace {

// The region's triangles joined into one polygonal geometry, in picture pixels.
GeometryPtr RegionPolygon(const Region& region, GeosContext& geos, double& area) {
    GEOSContextHandle_t ctx = geos.Handle();
    std::vector<GEOSGeometry*> triangles;
    area = 0;
    // Points are stored relative to the bounds' lower corner, so the corner is added back to get
    // picture pixels.
    for (size_t t = 0; t + 2 < region.triangles.size(); t += 3) {
        double x[3], y[3];
        for (int k = 0; k < 3; ++k) {
            const auto& p = region.points[size_t(region.triangles[t + size_t(k)])];
            x[k] = double(p.x) + region.bounds.minX;
            y[k] = double(p.y) + region.bounds.minY;
        }
        const double twice = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
        if (twice == 0)
            continue;
        // The sum is taken triangle by triangle, so any overlap counts twice here though the union
        // below would merge it.
        area += std::abs(twice) / 2;
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, 4, 2);
        // GEOS needs a closed ring: k % 3 makes the fourth point repeat the first.
        for (unsigned k = 0; k < 4; ++k)
            GEOSCoordSeq_setXY_r(ctx, seq, k, x[k % 3], y[k % 3]);
        // The ring takes over the sequence, the polygon the ring and the collection below the
        // polygons, so only the collection needs an owner.
        triangles.push_back(GEOSGeom_createPolygon_r(ctx, GEOSGeom_createLinearRing_r(ctx, seq), nullptr, 0));
    }
    if (triangles.empty())
        return nullptr;
    GeometryPtr collection = geos.Own(GEOSGeom_createCollection_r(
        ctx, GEOS_GEOMETRYCOLLECTION, triangles.data(), unsigned(triangles.size())));
    // The union dissolves edges shared by triangles; otherwise they would limit the inscribed
    // circle.
    return geos.Own(GEOSUnaryUnion_r(ctx, collection.get()));
}

} // namespace

LevelGeometryFigures LevelGeometryReport::Measure(const Cobaltine::Tintwork::LevelFileData& level,
                                                  int64_t fileBytes, double minRadius) {
    LevelGeometryFigures f;
    f.regions = int(level.regions.size());
    f.colors = int(level.colors.size());
    f.fileBytes = fileBytes;
    GeosContext geos;
    double covered = 0;
    bool first = true;
    for (const Region& region : level.regions) {
        f.vertices += int64_t(region.points.size());
        f.triangles += int64_t(region.triangles.size() / 3);
        double area = 0;
        GeometryPtr polygon = RegionPolygon(region, geos, area);
        // Added before the colour check, so transparent regions count as covered too.
        covered += area;
        if (region.colorIndex < 0)
            continue;
        ++f.colorableRegions;
        if (!NumberPlacer::IsPixelInRegion(region, region.numberX, region.numberY))
            ++f.numbersOutside;
        // Stays 0 when there is no polygon or GEOS fails, which counts the region as below
        // tappable for any positive minRadius.
        double radius = 0;
        if (polygon) {
            // GEOS returns a line from the circle's centre to the boundary, so its length is the
            // radius; 0.25 is the search tolerance in pixels.
            GeometryPtr circle = geos.Own(GEOSMaximumInscribedCircle_r(geos.Handle(), polygon.get(), 0.25));
            double length = 0;
            if (circle && GEOSLength_r(geos.Handle(), circle.get(), &length) == 1)
                radius = length;
        }
        // A region is reported either as too small or as a sliver, not both.
        if (radius < minRadius)
            ++f.regionsBelowTappable;
        else if (SliverRule::IsSliver(radius, area, std::max(level.imageWidth, level.imageHeight)))
            f.slivers.push_back({region.id, region.numberX, region.numberY, 2 * radius, area});
        // The first colourable region sets the minimum whatever the initial value is.
        if (first || radius < f.smallestRadius) {
            f.smallestRadius = radius;
            f.smallestRegion = region.id;
            first = false;
        }
    }
    f.sliverWidth = SliverRule::WidthFor(std::max(level.imageWidth, level.imageHeight));
    const double picture = double(level.imageWidth) * double(level.imageHeight);
    // An empty picture gives 0 instead of a division by zero.
    f.pictureCovered = picture > 0 ? covered / picture : 0;
    return f;
}

std::string LevelGeometryReport::Format(const LevelGeometryFigures& f, double minRadius) {
    char line[200];
    std::string out;
    const auto add = [&](const char* format, auto... values) {
        // snprintf cuts a line at 199 characters rather than overrunning the buffer.
        std::snprintf(line, sizeof line, format, values...);
        out += line;
        out += '\n';
    };
    add("regions           %d (%d to colour)", f.regions, f.colorableRegions);
    add("colours           %d", f.colors);
    add("smallest radius   %.2f px (region %d; tappable from %.2f px)", f.smallestRadius, f.smallestRegion,
        minRadius);
    add("below tappable    %d", f.regionsBelowTappable);
    add("numbers outside   %d", f.numbersOutside);
    add("slivers           %zu (thinner than %.1f px and at least %.0f times as long)", f.slivers.size(),
        f.sliverWidth, SliverRule::Elongation);
    for (const SliverRegion& sl : f.slivers)
        add("  sliver region %d at (%d, %d): %.1f px wide, %.0f square px", sl.region, sl.numberX, sl.numberY,
            sl.width, sl.area);
    add("picture covered   %.2f%%", f.pictureCovered * 100);
    // The cast matches %lld on platforms where int64_t is a different type from long long.
    add("vertices          %lld", (long long)f.vertices);
    add("triangles         %lld", (long long)f.triangles);
    add("file size         %lld bytes", (long long)f.fileBytes);
    return out;
}

} // namespace Authoring
