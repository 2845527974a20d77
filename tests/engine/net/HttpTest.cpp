/*
 * Exercises the HTTP client against a real server on the loopback address and compares the
 * response fields with what the server's routes send. Requests go out in two ways: Http::Get
 * returns a finished response to the caller, while HttpRequest::Start hands the work to a worker
 * and the test polls Done before reading Response. Failures are expected as data in the response
 * (completed false, error filled), not as exceptions. The module search directories are shared by
 * the whole process, so the test that changes them puts them back before it ends.
 */
#include "engine/net/Http.h"
#include "common/Log.h"
#include "engine/SharedModule.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

using Engine::Http;
using Engine::HttpOptions;
using TestNet::LocalHttpServer;

namespace {
// The 0.5 s total lies well below the 3 s that "/slow" waits by default, so that route runs into
// the timeout without holding up the test.
HttpOptions Quick() {
    HttpOptions o;
    o.connectTimeoutSeconds = 1;
    o.totalTimeoutSeconds = 0.5;
    return o;
}
} // namespace

TEST(Http, GetsTheBodyAndStatusOfEachResponse) {
    LocalHttpServer server;
    server.Text("/ads.json", R"({"admobId": "ca-app"})");
    struct Case {
        std::string path;
        long status;
        bool success;
    } cases[] = {{"/ads.json", 200, true},    {"/status/298", 298, true},  {"/status/299", 299, true},
                 {"/status/404", 404, false}, {"/status/500", 500, false}, {"/missing", 404, false}};
    // completed and IsSuccess answer different questions: a 404 or 500 that arrived whole is
    // completed with an empty error, yet no success. "/missing" has no entry in the server's route
    // table, so its catch-all answers 404.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto r = Http::Get(server.Url(c.path), Quick());
        EXPECT_TRUE(r.completed);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.IsSuccess(), c.success);
        EXPECT_TRUE(r.error.empty()) << r.error;
    }
    EXPECT_EQ(Http::Get(server.Url("/ads.json")).body, R"({"admobId": "ca-app"})");
}

TEST(Http, FailuresAreReportedNeverThrownAndNeverHang) {
    LocalHttpServer server;
    struct Case {
        std::string url;
        const char* what;
    } cases[] = {
        {server.Url("/slow"), "a response slower than the total timeout"},
        {server.Url("/drop"), "a connection dropped mid-body"},
        {TestNet::ClosedPortUrl(), "nothing listening"},
        {"", "an empty address"},
        {"file:///etc/passwd", "a scheme other than http"},
        {"http://no-such-host.invalid/", "a name that does not resolve"},
    };
    // "/slow" needs 3 s against a limit of 0.5 s, and "/drop" announces 1000 bytes but sends 100.
    // Both must count as not completed, although the server was reached.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = Http::Get(c.url, Quick());
        EXPECT_FALSE(r.completed);
        EXPECT_FALSE(r.IsSuccess());
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(Http, ABodyBeyondTheLimitIsCutAndTheRestNeverRead) {
    LocalHttpServer server; // "/huge" streams 100 MB
    HttpOptions o = Quick();
    // Half a second could end the transfer first; with 5 s it is the size limit that stops it.
    o.totalTimeoutSeconds = 5;
    // 256 KiB is four of the server's 64 KiB chunks, while the whole body would take 1600.
    o.maxBodyBytes = 256 * 1024;
    const auto r = Http::Get(server.Url("/huge"), o);
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(r.body.size(), o.maxBodyBytes);
    // rfind with position 0 tests for a prefix: the kept part is the start of the body.
    EXPECT_EQ(r.body.rfind(R"({"admobId": ")", 0), 0u);
    // The server was stopped long before the end: at most the limit plus the socket buffers.
    EXPECT_LT(server.HugeChunks(), 200);

    // Boundary case: ten bytes under a limit of ten are kept whole and not marked as truncated.
    o.maxBodyBytes = 10;
    server.Text("/short", "0123456789");
    const auto exact = Http::Get(server.Url("/short"), o);
    EXPECT_FALSE(exact.truncated);
    EXPECT_EQ(exact.body, "0123456789");
}

TEST(Http, WithoutTheHttpModuleARequestFailsWithALoggedErrorAndWorksOnceItIsFound) {
    LocalHttpServer server;
    server.Text("/a", "alpha");
    const auto none =
        std::filesystem::temp_directory_path() / ("tw_no_modules_" + std::to_string(::getpid()));
    // The directory exists but is empty, so the lookup runs and finds no module there.
    std::filesystem::create_directories(none);
    Engine::SharedModule::SetSearchDirs({none.string()});
    {
        Cobaltine::LogCapture log;
        const auto r = Http::Get(server.Url("/a"), Quick());
        EXPECT_FALSE(r.completed);
        EXPECT_FALSE(r.IsSuccess());
        EXPECT_TRUE(r.body.empty());
        EXPECT_NE(r.error.find("no HTTP client: The module libtw_http_module.so is missing"),
                  std::string::npos)
            << r.error;
        EXPECT_TRUE(log.Contains(Cobaltine::LogLevel::Error,
                                 "[Module] The module libtw_http_module.so is missing (looked in " +
                                     none.string() + ")"));
        // The worker's form gives the same failed response.
        auto request = Engine::HttpRequest::Start(server.Url("/a"), Quick());
        // At least 2 s of polling, four times the request's total timeout.
        for (int i = 0; i < 2000 && !request->Done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(request->Done());
        EXPECT_FALSE(request->Response().completed);
    }
    Engine::SharedModule::SetSearchDirs({});
    std::filesystem::remove_all(none);
    // Success here shows that the earlier failed lookup is not remembered.
    const auto found = Http::Get(server.Url("/a"), Quick());
    EXPECT_TRUE(found.IsSuccess()) << found.error;
    EXPECT_EQ(found.body, "alpha");
}

TEST(HttpRequest, RunsOnAWorkerAndIsPolledUntilDone) {
    LocalHttpServer server;
    server.Text("/a", "alpha");
    auto request = Engine::HttpRequest::Start(server.Url("/a"), Quick());
    for (int i = 0; i < 2000 && !request->Done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(request->Done());
    EXPECT_EQ(request->Response().body, "alpha");
    EXPECT_EQ(request->Url(), server.Url("/a"));
}

TEST(HttpRequest, DroppingARequestMidTransferIsSafe) {
    LocalHttpServer server;
    // Set before the request starts, because the server's thread reads it while answering.
    server.slowSeconds = 0.3;
    HttpOptions o = Quick();
    o.totalTimeoutSeconds = 2;
    Engine::HttpRequest::Start(server.Url("/slow"), o).reset(); // the worker keeps its own reference
    // Waits for the worker to finish while the server still exists; the server is destroyed when
    // the test returns.
    EXPECT_TRUE(Cobaltine::Worker::WaitForAllStopped(5));
}
