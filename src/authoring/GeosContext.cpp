/*
 * Ties a GEOS handle to the object's lifetime and keeps the latest error text, which GEOS delivers
 * through the object's address, so it must not move.
 */
#include "authoring/GeosContext.h"

namespace Authoring {

GeosContext::GeosContext() : handle(GEOS_init_r()) {
    GEOSContext_setErrorMessageHandler_r(handle, &GeosContext::OnError, this);
    GEOSContext_setNoticeMessageHandler_r(handle, nullptr, nullptr);
}

GeosContext::~GeosContext() {
    GEOS_finish_r(handle);
}

void GeosContext::OnError(const char* message, void* self) {
    static_cast<GeosContext*>(self)->lastError = message ? message : "";
}

} // namespace Authoring
