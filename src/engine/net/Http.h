#pragma once
// HTTP GET for the game (the boot scene's probe and remote document, the consent location check).
//
// Http::Get blocks the calling thread until the response, a failure or a timeout; it never throws.
// Every request has a connect timeout and a total timeout, so no request can hang its caller for
// longer than totalTimeoutSeconds, and a body limit: the transfer stops once maxBodyBytes have
// arrived, the body keeps those bytes and `truncated` is set (a 100 MB document costs at most the
// limit in memory and time). Only http and https addresses are followed; redirects are not.
//
// Threads: Get may run on any thread; it touches nothing but its own request. HttpRequest (in
// HttpRequest.h) runs it on a worker thread for callers that poll once per frame.
#include <cstddef>
#include <string>

namespace Engine {

struct HttpOptions {
    double connectTimeoutSeconds = 5.0;
    double totalTimeoutSeconds = 10.0;
    // Bytes of body kept at most; the transfer stops when more arrive.
    size_t maxBodyBytes = 1 << 20;
};

struct HttpResponse {
    // True when an HTTP response arrived (whatever its status); false for a failure to connect,
    // resolve, a timeout, a dropped connection or a refused address. `error` then says why.
    bool completed = false;
    long status = 0;
    std::string body;
    // The body reached maxBodyBytes and the rest was not read.
    bool truncated = false;
    std::string error;

    bool IsSuccess() const { return completed && status >= 200 && status <= 299; }
};

class Http {
public:
    static HttpResponse Get(const std::string& url, const HttpOptions& options = {});
};

} // namespace Engine
