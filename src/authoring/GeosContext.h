#pragma once
// One reentrant GEOS context for the compiler's geometry work, and owning pointers to GEOS
// geometries. A context belongs to one thread at a time; geometries must be destroyed with the
// context that made them (the deleter keeps it), and before it.
#include <geos_c.h>
#include <memory>
#include <string>

namespace Authoring {

struct GeometryDeleter {
    GEOSContextHandle_t context = nullptr;
    void operator()(GEOSGeometry* geometry) const {
        if (geometry)
            GEOSGeom_destroy_r(context, geometry);
    }
};
using GeometryPtr = std::unique_ptr<GEOSGeometry, GeometryDeleter>;

class GeosContext {
public:
    GeosContext();
    ~GeosContext();
    GeosContext(const GeosContext&) = delete;
    GeosContext& operator=(const GeosContext&) = delete;

    GEOSContextHandle_t Handle() const { return handle; }
    // Takes ownership of a geometry returned by a GEOS call (null stays null).
    GeometryPtr Own(GEOSGeometry* geometry) const { return GeometryPtr(geometry, GeometryDeleter{handle}); }
    // The last error GEOS reported on this context.
    const std::string& LastError() const { return lastError; }

private:
    static void OnError(const char* message, void* self);
    GEOSContextHandle_t handle;
    std::string lastError;
};

} // namespace Authoring
