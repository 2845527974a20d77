/*
 * Carries one geometry through a fixed chain of GEOS steps, each replacing the result held in
 * current, and hands the last result to Polygonal. The order matters: simplified output is checked
 * for validity afterwards, and the area filter runs last so that it judges the final parts. A null
 * result from any step but simplification ends the chain with null.
 */
#include "authoring/RegionShaper.h"

#include <vector>

namespace Authoring {

namespace {

// Descends into multipolygons and collections and ignores points and lines. The pointers put in
// out are clones that the caller must own, so they outlive g.
void CollectParts(GEOSContextHandle_t ctx, const GEOSGeometry* g, double minArea,
                  std::vector<GEOSGeometry*>& out) {
    const int type = GEOSGeomTypeId_r(ctx, g);
    if (type == GEOS_POLYGON) {
        double area = 0;
        // The empty test matters when minArea is 0, since an empty polygon has area 0 and would
        // pass.
        if (GEOSArea_r(ctx, g, &area) == 1 && area >= minArea && GEOSisEmpty_r(ctx, g) == 0)
            out.push_back(GEOSGeom_clone_r(ctx, g));
        return;
    }
    if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
        const int count = GEOSGetNumGeometries_r(ctx, g);
        for (int i = 0; i < count; ++i)
            CollectParts(ctx, GEOSGetGeometryN_r(ctx, g, i), minArea, out);
    }
}

GeometryPtr MakeValid(const GEOSGeometry* g, GeosContext& geos) {
    GEOSContextHandle_t ctx = geos.Handle();
    GEOSMakeValidParams* params = GEOSMakeValidParams_create_r(ctx);
    GEOSMakeValidParams_setMethod_r(ctx, params, GEOS_MAKE_VALID_STRUCTURE);
    // Pieces that collapse to a line or point during the repair are dropped.
    GEOSMakeValidParams_setKeepCollapsed_r(ctx, params, 0);
    GeometryPtr valid = geos.Own(GEOSMakeValidWithParams_r(ctx, g, params));
    GEOSMakeValidParams_destroy_r(ctx, params);
    return valid;
}

} // namespace

GeometryPtr RegionShaper::Polygonal(const GEOSGeometry* geometry, double minArea, GeosContext& geos) {
    GEOSContextHandle_t ctx = geos.Handle();
    std::vector<GEOSGeometry*> parts;
    CollectParts(ctx, geometry, minArea, parts);
    if (parts.empty())
        return nullptr;
    if (parts.size() == 1)
        return geos.Own(parts[0]);
    // The collection takes over the parts themselves, while the vector still frees its own pointer
    // array.
    return geos.Own(
        GEOSGeom_createCollection_r(ctx, GEOS_MULTIPOLYGON, parts.data(), unsigned(parts.size())));
}

GeometryPtr RegionShaper::Shape(const GEOSGeometry* traced, const ShapeSettings& settings,
                                GeosContext& geos) {
    GEOSContextHandle_t ctx = geos.Handle();
    GeometryPtr current = geos.Own(GEOSGeom_clone_r(ctx, traced));
    if (!current)
        return nullptr;
    if (settings.inset > 0) {
        // A negative distance shrinks the region and widens its holes. With inset 1.5, a strip 3
        // pixels wide or less vanishes, which gives an empty geometry, not null, hence the empty
        // test below.
        current = geos.Own(GEOSBuffer_r(ctx, current.get(), -settings.inset, 4));
        if (!current)
            return nullptr;
    }
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (GEOSisEmpty_r(ctx, current.get()) == 1)
        return nullptr;
    GEOSGeom_getXMin_r(ctx, current.get(), &minX);
    GEOSGeom_getYMin_r(ctx, current.get(), &minY);
    GEOSGeom_getXMax_r(ctx, current.get(), &maxX);
    GEOSGeom_getYMax_r(ctx, current.get(), &maxY);
    if (minX < 0 || minY < 0 || maxX > settings.pictureWidth || maxY > settings.pictureHeight) {
        GeometryPtr box =
            geos.Own(GEOSGeom_createRectangle_r(ctx, 0, 0, settings.pictureWidth, settings.pictureHeight));
        current = geos.Own(GEOSIntersection_r(ctx, current.get(), box.get()));
        if (!current)
            return nullptr;
    }
    if (settings.simplifyTolerance > 0) {
        GeometryPtr simple =
            geos.Own(GEOSTopologyPreserveSimplify_r(ctx, current.get(), settings.simplifyTolerance));
        // Simplification is optional: if it fails, the detailed outline is kept.
        if (simple)
            current = std::move(simple);
    }
    if (GEOSisValid_r(ctx, current.get()) != 1) {
        current = MakeValid(current.get(), geos);
        if (!current)
            return nullptr;
    }
    return Polygonal(current.get(), settings.minPartArea, geos);
}

} // namespace Authoring
