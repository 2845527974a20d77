#pragma once
// An HTTP GET on a worker thread of its own, polled from the frame loop:
//
//     auto request = Engine::HttpRequest::Start(url, options);
//     co_await Engine::WaitUntil([&] { return request->Done(); });
//     const Engine::HttpResponse& response = request->Response();
//
// Ownership: the caller holds the shared pointer; the worker thread holds one of its own until it
// has finished, so dropping a request mid-transfer is safe (the transfer then ends by itself within
// the request's timeouts and nobody reads the result). Response() may be read once Done() is true,
// and only then: the worker writes it before it reports stopped.
#include "common/Worker.h"
#include "engine/net/Http.h"

#include <memory>
#include <string>

namespace Engine {

class HttpRequest : public Cobaltine::Worker {
public:
    static std::shared_ptr<HttpRequest> Start(std::string url, HttpOptions options = {});

    const std::string& Url() const { return url; }
    bool Done() const { return Stopped(); }
    // Valid once Done() is true.
    const HttpResponse& Response() const { return response; }

protected:
    void Begin() override {}
    void DoWork() override;

private:
    friend class Cobaltine::Worker;
    HttpRequest(std::string url, HttpOptions options) : url(std::move(url)), options(options) {}

    std::string url;
    HttpOptions options;
    HttpResponse response; // written by the worker thread before it stops
};

} // namespace Engine
