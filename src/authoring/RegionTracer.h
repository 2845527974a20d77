#pragma once
// Traces one region of the region map into smooth outlines (potrace) and returns them as GEOS
// polygons with holes, in picture pixel space: origin at the picture's bottom-left corner, y up,
// one unit per pixel, so pixel (x, row) of the image covers [x, x+1] x [h-1-row, h-row].
#include "authoring/GeosContext.h"
#include "authoring/RegionMap.h"

#include <potracelib.h>

namespace Authoring {

class RegionTracer {
public:
    RegionTracer();
    ~RegionTracer();
    RegionTracer(const RegionTracer&) = delete;
    RegionTracer& operator=(const RegionTracer&) = delete;

    // Polygonal geometry of the segment, or null when tracing fails. Valid (GEOS) when not null.
    GeometryPtr Trace(const RegionMap& map, int32_t segment, GeosContext& geos);

private:
    potrace_param_t* param;
    std::vector<potrace_word> words; // bitmap storage, reused between regions
};

} // namespace Authoring
