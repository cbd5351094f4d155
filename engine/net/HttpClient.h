// HTTP GET over libcurl's multi interface, advanced by Poll once a frame on the main thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpRequest.h"

struct Curl_multi;  // CURLM with CURL_STRICTER

namespace qv {

struct CurlLibrary;

// Only http and https are allowed, also for redirects; TLS certificates and host names are verified.
// A status of 400 or more is an error ("HTTP 404"); a body over HttpOptions::maxBodyBytes fails.
// Completion callbacks run inside Poll; those of one Poll run in the order the requests were made.
class HttpClient {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    // Measures how long a transfer has been silent; tests pass their own to pass a stall limit
    // without waiting it out. The default is the steady clock.
    using Clock = std::function<TimePoint()>;

    // libcurl when it is open, null while it is still opening; the default asks CurlLibrary
    // (tests hold it back to see requests wait for it).
    using LibrarySource = std::function<const CurlLibrary*()>;

    explicit HttpClient(Clock clock = {}, LibrarySource library = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client the game uses; the main loop calls Instance().Poll() every frame.
    static HttpClient& Instance();

    // Starts a GET. Never completes synchronously: even a request that fails at once (a bad
    // address, a client that was shut down) reports through the next Poll.
    std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options = {});

    // Advances transfers without blocking and delivers completions.
    void Poll();

    // Runs the task at the next Poll, ordered with the completions of requests made before and
    // after it (used to report results that need no transfer, such as a cache hit).
    void Post(std::function<void()> task);

    // Requests started whose completion has not yet been delivered (the automation wait-net).
    std::size_t PendingCount() const;

    // Stops every transfer; their callbacks are not called. Later requests fail.
    void Shutdown();

private:
    friend class HttpRequest;
    static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* request);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* request);
    static void OnProgress(void* request, std::int64_t total, std::int64_t now);

    // Opens the transfer loop on first use (libcurl is opened by then); false with the reason.
    bool Connect(const CurlLibrary& library, std::string& error);
    const CurlLibrary* Library() const;
    void StartWaiting();
    bool Start(HttpRequest& request);
    void Finish(HttpRequest& request, int curlCode);
    void Fail(HttpRequest& request, std::string error);
    void FailStalled();
    void Detach(HttpRequest& request);
    void Queue(HttpRequest& request);
    TimePoint Now() const { return clock_ ? clock_() : std::chrono::steady_clock::now(); }

    Clock clock_;
    LibrarySource library_;
    std::shared_ptr<HttpClient*> self_;  // requests hold a weak reference, so they notice the client is gone
    const CurlLibrary* curl_ = nullptr;
    Curl_multi* multi_ = nullptr;
    std::vector<HttpRequest*> waiting_;  // made before libcurl was open, in request order
    std::vector<HttpRequest*> active_;   // transfers in progress, in request order
    struct Delivery {
        std::uint64_t sequence;
        std::weak_ptr<HttpRequest> request;  // a finished request, or
        std::function<void()> task;          // a posted task
    };
    std::vector<Delivery> finished_;  // awaiting delivery
    std::uint64_t nextSequence_ = 0;
    bool polling_ = false;
    bool shutDown_ = false;
};

}  // namespace qv
