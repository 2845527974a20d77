#include "engine/net/Http.h"

#include "engine/SharedModule.h"
#include "engine/net/HttpModule.h"

namespace Engine {

HttpResponse Http::Get(const std::string& url, const HttpOptions& options) {
    HttpResponse response;
    if (url.empty()) {
        response.error = "empty address";
        return response;
    }
    // The module is opened by the first request, on the thread that makes it (a worker, for the
    // game's requests); SharedModule logs a module that is missing.
    std::string why;
    auto* get = SharedModule::Function<HttpModuleGet>(HttpModuleFile, HttpModuleEntry, &why);
    if (!get) {
        response.error = "no HTTP client: " + why;
        return response;
    }
    get(url, options, response);
    return response;
}

} // namespace Engine
