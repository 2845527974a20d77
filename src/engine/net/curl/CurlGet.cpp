// The HTTP module: Http::Get's request through libcurl. Only this file includes curl headers.
#include "engine/net/HttpModule.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// curl_global_init is not thread-safe; the first request of the run makes it, once.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What WriteBody carries from one chunk to the next; body points into the caller's response, so
// the bytes land there directly.
struct Transfer {
    std::string* body;
    size_t limit;
    bool truncated = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    // The min keeps the unsigned subtraction from wrapping. With a limit of 10 and 8 bytes held,
    // room is 2: a chunk of 5 adds 2 bytes and stops the transfer, while a chunk of 2 fits and is
    // no truncation.
    const size_t room = t.limit - std::min(t.limit, t.body->size());
    if (n > room) {
        t.body->append(data, room);
        t.truncated = true;
        return 0; // a short count makes curl stop the transfer (CURLE_WRITE_ERROR)
    }
    t.body->append(data, n);
    return n;
}

// Rounds up, so 0.0004 s becomes 1 ms. Zero or less also becomes 1, because curl takes 0 as its
// default connect timeout or as no total timeout.
long Milliseconds(double seconds) {
    return seconds <= 0 ? 1L : static_cast<long>(std::ceil(seconds * 1000.0));
}

} // namespace

extern "C" __attribute__((visibility("default"))) void
TintworkHttpGet(const std::string& url, const Engine::HttpOptions& options, Engine::HttpResponse& response) {
    InitCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "could not start a request";
        return;
    }
    Transfer transfer{&response.body, options.maxBodyBytes};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // No signals: timeouts must work on worker threads without touching the process's handlers.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Milliseconds(options.totalTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tintwork");

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // Read before the cleanup frees the handle; status stays 0 when no response arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    response.truncated = transfer.truncated;
    response.status = status;
    // A write error counts as a response only when WriteBody caused it at the limit. An HTTP error
    // status such as 404 is CURLE_OK here, so it completes too.
    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && transfer.truncated)) {
        response.completed = true;
        return;
    }
    response.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
}
