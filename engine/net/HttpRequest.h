// One HTTP GET in flight or finished: progress, status, body and error text, completion callback.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct Curl_easy;  // CURL with CURL_STRICTER
struct curl_slist;

namespace qv {

class HttpClient;

struct HttpOptions {
    std::chrono::milliseconds connectTimeout{15000};
    // The transfer fails when it receives nothing (no header or body byte) for this long,
    // waiting for the first answer included. Checked by Poll.
    std::chrono::milliseconds stallTimeout{30000};
    // Zero: no limit on the whole transfer, as long as it keeps receiving.
    std::chrono::milliseconds totalTimeout{0};
    std::size_t maxBodyBytes = 16u * 1024u * 1024u;
    int maxRedirects = 5;
    std::vector<std::string> headers;  // extra request headers, "Name: value"
};

// Created by HttpClient::Get and shared with the caller. State changes only inside
// HttpClient::Poll on the main thread, so it can be read freely between frames.
// Dropping the last reference cancels the transfer; its callback is then never called.
class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    using Completion = std::function<void(HttpRequest&)>;

    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& url() const { return url_; }
    // True once the transfer ended, successfully or not, or was cancelled.
    bool isDone() const { return done_; }
    // 0..1 from the announced length; 1 once it succeeded. Stays 0 when no length was announced.
    float progress() const { return progress_; }
    // Empty on success; otherwise a readable reason ("HTTP 404", "Connection refused", ...).
    const std::string& error() const { return error_; }
    bool succeeded() const { return done_ && error_.empty(); }
    // The HTTP status of the last response, 0 when none arrived.
    int statusCode() const { return status_; }
    // The response body (also kept for error statuses).
    const std::string& text() const { return body_; }
    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }

    // Stops the transfer; the completion callback is not called afterwards.
    void Cancel();
    bool cancelled() const { return cancelled_; }

    // Called once, from HttpClient::Poll, when the request finishes (also when it had already
    // finished before the callback was set). Not called for a cancelled or released request.
    HttpRequest& OnComplete(Completion callback);

private:
    friend class HttpClient;
    HttpRequest(std::weak_ptr<HttpClient*> client, std::string url, HttpOptions options,
                std::uint64_t sequence);
    HttpClient* client() const;

    std::weak_ptr<HttpClient*> client_;
    std::string url_;
    HttpOptions options_;
    std::uint64_t sequence_;

    Curl_easy* easy_ = nullptr;         // the curl easy handle while the transfer runs
    curl_slist* headerList_ = nullptr;  // extra headers
    std::vector<char> curlError_;       // curl's error buffer
    bool bodyTooLarge_ = false;
    std::chrono::steady_clock::time_point lastActivity_;

    bool done_ = false;
    bool cancelled_ = false;
    bool queued_ = false;     // waiting in the client's delivery list
    bool delivered_ = false;  // the callback has been called
    float progress_ = 0.0f;
    int status_ = 0;
    std::string error_;
    std::string body_;
    Completion callback_;
};

}  // namespace qv
