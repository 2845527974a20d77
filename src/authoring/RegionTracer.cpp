/*
 * Paints one segment into a packed bitmap, lets potrace trace it, and rebuilds the resulting path
 * tree as GEOS polygons. Coordinates change frame on the way: image rows counting down become
 * bitmap rows counting up, and an offset then moves the curves into picture space. The bitmap
 * storage belongs to the tracer and is overwritten by each Trace call, so one object can't serve
 * two traces at once.
 */
#include "authoring/RegionTracer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace Authoring {

namespace {

constexpr int WordBits = int(sizeof(potrace_word) * CHAR_BIT);
// The leftmost pixel of a word is its highest bit, as potrace expects.
constexpr potrace_word HighBit = potrace_word(1) << (WordBits - 1);

struct Point {
    double x, y;
};

// A closed curve as a polyline; cubic segments are cut into pieces about 2 pixels long.
std::vector<Point> Flatten(const potrace_curve_t& curve, double offsetX, double offsetY) {
    std::vector<Point> out;
    if (curve.n <= 0)
        return out;
    // The curve is cyclic, so it starts where its last segment ends.
    Point current{curve.c[curve.n - 1][2].x, curve.c[curve.n - 1][2].y};
    out.push_back(current);
    for (int i = 0; i < curve.n; ++i) {
        const potrace_dpoint_t* c = curve.c[i];
        // A corner is two straight lines, through c[1] to c[2]; c[0] holds nothing for this kind.
        if (curve.tag[i] == POTRACE_CORNER) {
            out.push_back({c[1].x, c[1].y});
            out.push_back({c[2].x, c[2].y});
        } else {
            const Point p0 = current, p1{c[0].x, c[0].y}, p2{c[1].x, c[1].y}, p3{c[2].x, c[2].y};
            const double length = std::hypot(p1.x - p0.x, p1.y - p0.y) +
                                  std::hypot(p2.x - p1.x, p2.y - p1.y) + std::hypot(p3.x - p2.x, p3.y - p2.y);
            // The control polygon is at least as long as the curve, so its length bounds the piece
            // size. A length of 9 gives int(4.5) + 1 = 5 pieces. The cap of 32 means that pieces
            // grow longer than 2 pixels once the length passes 64.
            const int steps = std::clamp(int(length / 2.0) + 1, 2, 32);
            for (int s = 1; s <= steps; ++s) {
                const double t = double(s) / steps, u = 1 - t;
                const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
                out.push_back(
                    {a * p0.x + b * p1.x + d * p2.x + e * p3.x, a * p0.y + b * p1.y + d * p2.y + e * p3.y});
            }
        }
        current = {c[2].x, c[2].y};
    }
    for (Point& p : out) {
        p.x += offsetX;
        p.y += offsetY;
    }
    // Close exactly on the first point.
    out.back() = out.front();
    return out;
}

// GEOS needs a closed ring of at least four points, the last repeating the first; Flatten provides
// the closing. The ring takes ownership of the sequence.
GEOSGeometry* MakeRing(GEOSContextHandle_t ctx, const std::vector<Point>& points) {
    if (points.size() < 4)
        return nullptr;
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, unsigned(points.size()), 2);
    for (size_t i = 0; i < points.size(); ++i)
        GEOSCoordSeq_setXY_r(ctx, seq, unsigned(i), points[i].x, points[i].y);
    return GEOSGeom_createLinearRing_r(ctx, seq);
}

// Polygons of a potrace tree level: each path of the sibling list is a shell, its children are
// its holes, and the children of holes are shells again.
void CollectPolygons(GEOSContextHandle_t ctx, const potrace_path_t* path, double ox, double oy,
                     std::vector<GEOSGeometry*>& polygons) {
    for (; path; path = path->sibling) {
        GEOSGeometry* shell = MakeRing(ctx, Flatten(path->curve, ox, oy));
        std::vector<GEOSGeometry*> holes;
        for (const potrace_path_t* hole = path->childlist; hole; hole = hole->sibling)
            if (GEOSGeometry* ring = MakeRing(ctx, Flatten(hole->curve, ox, oy)))
                holes.push_back(ring);
        if (shell) {
            // The polygon takes ownership of the shell and hole rings. Without a shell nobody
            // would, so the other branch destroys the holes.
            polygons.push_back(GEOSGeom_createPolygon_r(ctx, shell, holes.data(), unsigned(holes.size())));
        } else {
            for (GEOSGeometry* ring : holes)
                GEOSGeom_destroy_r(ctx, ring);
        }
        // Islands inside holes become separate entries in the same flat list, not nested geometry.
        for (const potrace_path_t* hole = path->childlist; hole; hole = hole->sibling)
            CollectPolygons(ctx, hole->childlist, ox, oy, polygons);
    }
}

} // namespace

RegionTracer::RegionTracer() : param(potrace_param_default()) {
    param->turdsize = 0; // tiny specks were already merged away; keep every pixel of the region
    param->turnpolicy = POTRACE_TURNPOLICY_MINORITY;
    param->alphamax = 1.0;
    // Joins neighbouring Bezier segments where the error stays within opttolerance, which gives
    // fewer curves to flatten.
    param->opticurve = 1;
    param->opttolerance = 0.2;
}

RegionTracer::~RegionTracer() {
    potrace_param_free(param);
}

GeometryPtr RegionTracer::Trace(const RegionMap& map, int32_t segment, GeosContext& geos) {
    const Segment& seg = map.segments[size_t(segment)];
    // One pixel of margin so that the outline never touches the bitmap's edge.
    const int bw = seg.maxX - seg.minX + 3, bh = seg.maxRow - seg.minRow + 3;
    // Words per row, rounded up: with 64-bit words, a width of 65 takes 2.
    const int dy = (bw + WordBits - 1) / WordBits;
    // Clears whatever the previous region left; stale bits would be traced as part of this one.
    words.assign(size_t(dy) * size_t(bh), 0);
    for (int row = seg.minRow; row <= seg.maxRow; ++row) {
        // Bitmap rows count upward: the segment's bottom image row is bitmap row 1.
        const int by = seg.maxRow - row + 1;
        const int32_t* labels = &map.labelOf[size_t(row) * size_t(map.width)];
        potrace_word* line = &words[size_t(by) * size_t(dy)];
        for (int x = seg.minX; x <= seg.maxX; ++x)
            if (labels[x] == segment) {
                const int bx = x - seg.minX + 1;
                // With 64-bit words, bx = 70 lands in word 1, six bits below the highest.
                line[bx / WordBits] |= HighBit >> (bx % WordBits);
            }
    }
    potrace_bitmap_t bitmap{bw, bh, dy, words.data()};
    potrace_state_t* state = potrace_trace(param, &bitmap);
    if (!state)
        return nullptr;
    GEOSContextHandle_t ctx = geos.Handle();
    std::vector<GEOSGeometry*> polygons;
    if (state->status == POTRACE_STATUS_OK) {
        const double ox = seg.minX - 1;
        // Undoes the margin and the crop. With height 100 and maxRow 89, oy is 9, so bitmap row 1
        // starts at y = 10, the bottom edge of image row 89.
        const double oy = double(map.height - 1 - seg.maxRow) - 1;
        CollectPolygons(ctx, state->plist, ox, oy, polygons);
    }
    potrace_state_free(state);
    // A polygon that GEOS failed to build is null and must not reach the collection.
    polygons.erase(std::remove(polygons.begin(), polygons.end(), nullptr), polygons.end());
    if (polygons.empty())
        return nullptr;
    GeometryPtr all = geos.Own(
        GEOSGeom_createCollection_r(ctx, GEOS_MULTIPOLYGON, polygons.data(), unsigned(polygons.size())));
    if (!all)
        return nullptr;
    // Smoothed outlines may touch or cross, so validity is tested, and the repair runs only when
    // needed.
    if (GEOSisValid_r(ctx, all.get()) == 1)
        return all;
    GEOSMakeValidParams* params = GEOSMakeValidParams_create_r(ctx);
    GEOSMakeValidParams_setMethod_r(ctx, params, GEOS_MAKE_VALID_STRUCTURE);
    GEOSMakeValidParams_setKeepCollapsed_r(ctx, params, 0);
    GeometryPtr valid = geos.Own(GEOSMakeValidWithParams_r(ctx, all.get(), params));
    GEOSMakeValidParams_destroy_r(ctx, params);
    return valid;
}

} // namespace Authoring
