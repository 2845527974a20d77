#pragma once
// The entry point of the HTTP module (built from net/curl/ into libtw_http_module.so, opened by
// Http::Get on the first request, so libcurl and its TLS stack are not loaded at start): the whole
// request on the calling thread, with the contract of Http::Get.
#include "engine/net/Http.h"

namespace Engine {

inline constexpr const char* HttpModuleFile = "libtw_http_module.so";
inline constexpr const char* HttpModuleEntry = "TintworkHttpGet";
using HttpModuleGet = void(const std::string& url, const HttpOptions& options, HttpResponse& response);

} // namespace Engine
