// The maker's content server: serves a published site from memory over HTTP (GET and HEAD only,
// ETag and Cache-Control, the daily index of the day), plus the country-by-address answer and a
// health endpoint, with one access-log line per request.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include "server/http/CountryTable.h"
#include "server/http/SiteStore.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace qv::site {

struct ServerOptions {
    // The daily index is built for this day; without it, for today in UTC at each request.
    std::optional<std::chrono::year_month_day> date;
    CountryTable countries = CountryTable::Fixed("");
    // Worker threads: each open keep-alive connection holds one while it waits for its next request.
    int threads = 1100;
    std::chrono::seconds keepAliveTimeout{5};
    int keepAliveMaxRequests = 1000;
    std::ostream* accessLog = nullptr;  // none: no log
};

class ContentServer {
public:
    // Longest request path accepted; a longer one is answered 414.
    static constexpr std::size_t kMaxPathLength = 1024;
    static constexpr const char* kCountryPath = "/ipcountry";
    static constexpr const char* kHealthPath = "/health";
    static constexpr int kListenBacklog = 4096;

    ContentServer(std::unique_ptr<SiteStore> site, ServerOptions options);
    ~ContentServer();

    // Binds host:port (port 0 picks a free one); the bound port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop; returns false when serving failed.
    bool Listen();
    void Stop();
    bool isRunning() const;

private:
    void Handle(const httplib::Request& req, httplib::Response& res);
    void ServeFile(const httplib::Request& req, httplib::Response& res, const std::string& path);
    void Log(const httplib::Request& req, const httplib::Response& res);
    std::chrono::year_month_day Today() const;

    std::unique_ptr<SiteStore> site_;
    ServerOptions options_;
    std::unique_ptr<httplib::Server> server_;
    std::mutex logMutex_;
    int listenSocket_ = -1;
};

}  // namespace qv::site
