#pragma once
// Turns a traced region into the polygon the level stores: optionally inset (gaps between regions
// of art without outlines), clipped to the picture, simplified without breaking topology, made
// valid, and rid of slivers. Picture pixel space, y up.
#include "authoring/GeosContext.h"

namespace Authoring {

struct ShapeSettings {
    double inset = 0;             // pixels taken off every side of the region
    double simplifyTolerance = 0; // Douglas-Peucker tolerance in pixels
    double pictureWidth = 0;
    double pictureHeight = 0;
    double minPartArea = 1.0; // polygon parts smaller than this (square pixels) are dropped
};

class RegionShaper {
public:
    // A valid Polygon or MultiPolygon, or null when nothing of the region is left.
    static GeometryPtr Shape(const GEOSGeometry* traced, const ShapeSettings& settings, GeosContext& geos);
    // The polygons of a geometry (collections flattened), each part with area at least minArea.
    static GeometryPtr Polygonal(const GEOSGeometry* geometry, double minArea, GeosContext& geos);
};

} // namespace Authoring
