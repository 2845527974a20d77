/*
 * Start builds the worker and launches its thread; DoWork makes the blocking request there and
 * stores the response before calling Stop.
 */
#include "engine/net/HttpRequest.h"

namespace Engine {

std::shared_ptr<HttpRequest> HttpRequest::Start(std::string url, HttpOptions options) {
    auto request = Cobaltine::Worker::Create<HttpRequest>(std::move(url), options);
    request->StartWorker();
    return request;
}

void HttpRequest::DoWork() {
    response = Http::Get(url, options);
    Stop(); // one request, one pass
}

} // namespace Engine
