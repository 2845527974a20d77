#pragma once
// A real HTTP server on 127.0.0.1 on a free port, on a thread of its own, for tests of the game's
// HTTP client and of what is built on it (boot, remote ad ids, consent check).
//
//   LocalHttpServer server;
//   server.Text("/ads.json", R"({"admobId": "x"})");
//   Engine::Http::Get(server.Url("/ads.json"));
//
// Ready-made routes: "/status/<n>" answers status n with a short body, "/slow" answers after
// slowSeconds (released early when the server stops), "/drop" announces 1000 bytes and closes the
// connection after 100, "/huge" streams hugeBytes of a JSON-looking body without end of document.
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace TestNet {

class LocalHttpServer {
public:
    double slowSeconds = 3.0;
    size_t hugeBytes = size_t(100) << 20;

    LocalHttpServer() {
        server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status body shorter than eighty", "text/plain");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(slowSeconds);
            while (!stopping && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.set_content("late", "text/plain");
        });
        server.Get("/drop", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000, "application/json",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0) {
                                             const std::string part(100, ' ');
                                             sink.write(part.data(), part.size());
                                             return true;
                                         }
                                         return false; // closes the connection with 900 bytes still announced
                                     });
        });
        server.Get("/huge", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(hugeBytes, "application/json",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (stopping)
                                             return false;
                                         ++hugeChunks;
                                         std::string chunk(64 * 1024, ' ');
                                         if (offset == 0)
                                             chunk.replace(0, 13, R"({"admobId": ")");
                                         const size_t n = std::min(chunk.size(), hugeBytes - offset);
                                         return sink.write(chunk.data(), n);
                                     });
        });
        // Routes set by tests live in a table that can be replaced between requests.
        server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            Handler handler;
            {
                std::lock_guard lock(routesMutex);
                auto it = routes.find(req.path);
                if (it != routes.end())
                    handler = it->second;
            }
            if (handler)
                handler(req, res);
            else
                res.status = 404;
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalHttpServer() {
        stopping = true;
        server.stop();
        thread.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // Answers path (exactly) with handler, replacing what answered it before. The handler runs on
    // the server's threads.
    void Route(const std::string& path, Handler handler) {
        std::lock_guard lock(routesMutex);
        routes[path] = std::move(handler);
    }
    // Answers path with a fixed body and status.
    void Text(const std::string& path, std::string body, int status = 200,
              const std::string& type = "application/json") {
        Route(path, [body = std::move(body), status, type](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, type);
        });
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    int Port() const { return port; }
    // 64 KiB chunks of "/huge" the server produced so far.
    int HugeChunks() const { return hugeChunks; }

    httplib::Server server;

private:
    std::mutex routesMutex;
    std::map<std::string, Handler> routes;
    int port = -1;
    std::atomic<bool> stopping{false};
    std::atomic<int> hugeChunks{0};
    std::thread thread;
};

// An address on which nothing listens: a port that was free a moment ago (bound, never listened
// on, closed), so a connection is refused at once.
inline std::string ClosedPortUrl(const std::string& path = "/") {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + path;
}

} // namespace TestNet
