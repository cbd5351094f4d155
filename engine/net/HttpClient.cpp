// The curl multi loop: starting transfers, collecting finished ones, delivering completions in order.
#include "engine/net/HttpClient.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/net/CurlLibrary.h"

namespace qv {
namespace {

// Requests enter through Get, which either hands a curl easy handle to the shared multi handle or
// parks the request until the library is open. Poll moves everything on: it starts parked
// requests, lets curl run its callbacks, turns finished or stalled transfers into entries of
// finished_, then sorts and delivers those. The lists waiting_ and active_ hold raw pointers,
// which stay valid because a request's destructor calls Detach and so leaves both. Deliveries hold
// weak references instead, so a queued result does not keep its request alive. There is no
// locking, so calls have to come from one thread.
constexpr const char* kTag = "http";

}  // namespace

// self_ holds the strong reference behind every request's weak one. When the client is destroyed
// it expires, and a request that outlives the client then gets null from client() instead of a
// dangling pointer.
HttpClient::HttpClient(Clock clock, LibrarySource library)
    : clock_(std::move(clock)), library_(std::move(library)), self_(std::make_shared<HttpClient*>(this)) {}

const CurlLibrary* HttpClient::Library() const { return library_ ? library_() : CurlLibrary::TryGet(); }

// Needs to succeed before Start, which uses curl_ and multi_ unchecked. An existing multi handle
// makes it a no-op; after a failure multi_ stays null, so the next request tries again.
bool HttpClient::Connect(const CurlLibrary& library, std::string& error) {
    if (multi_) return true;
    curl_ = &library;
    if (!curl_->usable()) {
        error = "HTTP is not available: " + curl_->error;
        return false;
    }
    multi_ = curl_->multi_init();
    if (!multi_) {
        Log::Error(kTag, "cannot create the curl multi handle; every request will fail");
        error = "HTTP client is not running";
        return false;
    }
    return true;
}

HttpClient::~HttpClient() {
    Shutdown();
}

HttpClient& HttpClient::Instance() {
    static HttpClient client;
    return client;
}

// Appends a chunk only if the whole of it fits: with a limit of 100 and 90 bytes stored, 10 more
// are accepted and 11 are refused, leaving the 90 in place. The flag tells Finish why curl
// stopped, since curl itself reports just a write error.
std::size_t HttpClient::OnWrite(char* data, std::size_t size, std::size_t count, void* userdata) {
    auto* request = static_cast<HttpRequest*>(userdata);
    std::size_t bytes = size * count;
    if (request->body_.size() + bytes > request->options_.maxBodyBytes) {
        request->bodyTooLarge_ = true;
        return 0;  // makes curl abort the transfer
    }
    request->body_.append(data, bytes);
    request->receivedBytes_ += bytes;
    if (HttpClient* owner = request->client()) request->lastActivity_ = owner->Now();
    return bytes;
}

// Header bytes count as activity and towards the average rate, so a server that has sent only
// headers so far is not silent. Returning any other number would make curl abort.
std::size_t HttpClient::OnHeader(char*, std::size_t size, std::size_t count, void* userdata) {
    auto* request = static_cast<HttpRequest*>(userdata);
    request->receivedBytes_ += size * count;
    if (HttpClient* owner = request->client()) request->lastActivity_ = owner->Now();
    return size * count;
}

// A total of zero means the length is not known, and progress then stays as it was. Otherwise 50
// of 200 bytes gives 0.25.
void HttpClient::OnProgress(void* userdata, std::int64_t total, std::int64_t now) {
    auto* request = static_cast<HttpRequest*>(userdata);
    if (total > 0)
        request->progress_ = std::clamp(static_cast<float>(now) / static_cast<float>(total), 0.0f, 1.0f);
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, const HttpOptions& options) {
    // The constructor is private, which rules out make_shared. The sequence number is taken here,
    // even for a request that fails or waits, and later fixes its place among the deliveries.
    std::shared_ptr<HttpRequest> request(new HttpRequest(self_, url, options, nextSequence_++));
    if (shutDown_) {
        request->error_ = "HTTP client is not running";
    } else if (const CurlLibrary* library = multi_ ? curl_ : Library(); !library) {
        // The library is not open yet (the game opens it once its first frame is out): the
        // transfer starts at the first Poll that finds it open.
        waiting_.push_back(request.get());
        return request;
    } else if (Connect(*library, request->error_) && Start(*request)) {
        active_.push_back(request.get());
        return request;
    }
    // Failures are queued rather than reported here, which gives the caller time to set OnComplete
    // on the returned request before the next Poll.
    request->done_ = true;
    Queue(*request);
    return request;
}

void HttpClient::StartWaiting() {
    if (waiting_.empty()) return;
    const CurlLibrary* library = multi_ ? curl_ : Library();
    if (!library) return;
    std::vector<HttpRequest*> starting;
    // The list is emptied first because each request leaves it for good: it becomes active or is
    // queued as failed. Going front to back keeps request order.
    starting.swap(waiting_);
    for (HttpRequest* request : starting) {
        if (Connect(*library, request->error_) && Start(*request)) {
            active_.push_back(request);
            continue;
        }
        request->done_ = true;
        Queue(*request);
    }
}

// Builds and registers one transfer. On failure error_ is set, nothing stays allocated and easy_
// is still null, so the caller only has to mark the request done and queue it.
bool HttpClient::Start(HttpRequest& request) {
    const CurlLibrary& curl = *curl_;
    CURL* easy = curl.easy_init();
    if (!easy) {
        request.error_ = "cannot create a transfer";
        return false;
    }
    const HttpOptions& o = request.options_;
    // curl writes into this buffer during the transfer, so it gets its full size before its
    // address is handed over and must not be resized while the handle exists.
    request.curlError_.assign(CURL_ERROR_SIZE, '\0');
    curl_slist* headers = nullptr;
    for (const std::string& header : o.headers) headers = curl.slist_append(headers, header.c_str());
    // curl does not copy the header list, so the request keeps it until Detach frees it.
    request.headerList_ = headers;

    CURLcode rc = CURLE_OK;
    // After the first failure the remaining options are skipped, so rc still names the option
    // error that caused it.
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK) rc = curl.easy_setopt(easy, option, value);
    };
    set(CURLOPT_URL, request.url_.c_str());
    set(CURLOPT_PRIVATE, static_cast<void*>(&request));
    set(CURLOPT_ERRORBUFFER, request.curlError_.data());
    set(CURLOPT_WRITEFUNCTION, &HttpClient::OnWrite);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&request));
    // A lambda without captures converts to the plain function pointer curl expects. It drops the
    // two upload counters, and its zero return lets the transfer continue.
    curl_xferinfo_callback progress = [](void* data, curl_off_t total, curl_off_t now, curl_off_t,
                                         curl_off_t) {
        OnProgress(data, total, now);
        return 0;
    };
    set(CURLOPT_XFERINFOFUNCTION, progress);
    set(CURLOPT_XFERINFODATA, static_cast<void*>(&request));
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, static_cast<long>(o.maxRedirects));
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connectTimeout.count()));
    set(CURLOPT_HEADERFUNCTION, &HttpClient::OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&request));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(o.totalTimeout.count()));
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_USERAGENT, "Quorvel/0.1");
    if (headers) set(CURLOPT_HTTPHEADER, headers);
    CURLMcode added = rc == CURLE_OK ? curl.multi_add_handle(multi_, easy) : CURLM_OK;
    if (rc != CURLE_OK || added != CURLM_OK) {
        // If an option failed, the handle was never added and added is still CURLM_OK, so the text
        // has to come from rc; otherwise it comes from the multi error.
        request.error_ = rc != CURLE_OK ? curl.easy_strerror(rc) : curl.multi_strerror(added);
        curl.easy_cleanup(easy);
        curl.slist_free_all(headers);
        request.headerList_ = nullptr;
        return false;
    }
    request.easy_ = easy;
    // Both clocks start with the transfer, not with Get, so time spent waiting for the library
    // does not count against the stall or rate limits.
    request.lastActivity_ = request.startedAt_ = Now();
    request.receivedBytes_ = 0;
    return true;
}

// Releases the curl side of a request in any state, and does nothing for one that holds no handle
// and is in no list. The easy handle must leave the multi handle before its cleanup, and the
// header list is freed last because the handle refers to it. Status, body and error remain
// readable.
void HttpClient::Detach(HttpRequest& request) {
    if (request.easy_) {
        curl_->multi_remove_handle(multi_, request.easy_);
        curl_->easy_cleanup(request.easy_);
        request.easy_ = nullptr;
    }
    if (request.headerList_) curl_->slist_free_all(request.headerList_);
    request.headerList_ = nullptr;
    active_.erase(std::remove(active_.begin(), active_.end(), &request), active_.end());
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), &request), waiting_.end());
}

void HttpClient::Queue(HttpRequest& request) {
    request.queued_ = true;
    finished_.push_back({request.sequence_, request.weak_from_this(), nullptr});
}

// Turns curl's result into status and error text. The status is read first because Detach destroys
// the handle. The size limit is tested before the other codes: OnWrite's refusal would otherwise
// appear as a write error, while CURLE_FILESIZE_EXCEEDED covers a length announced as too large.
void HttpClient::Finish(HttpRequest& request, int curlCode) {
    long status = 0;
    curl_->easy_getinfo(request.easy_, CURLINFO_RESPONSE_CODE, &status);
    request.status_ = static_cast<int>(status);
    auto code = static_cast<CURLcode>(curlCode);
    if (request.bodyTooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
        request.error_ = fmt::format("response body larger than {} bytes", request.options_.maxBodyBytes);
    } else if (code != CURLE_OK) {
        // The buffer holds the more specific message when curl wrote one; a leading zero byte
        // means it did not, and the general text for the code is used.
        request.error_ = request.curlError_[0] ? request.curlError_.data() : curl_->easy_strerror(code);
    } else if (status >= 400) {
        request.error_ = fmt::format("HTTP {}", status);
    }
    if (request.error_.empty()) request.progress_ = 1.0f;
    Detach(request);
    request.done_ = true;
    if (!request.error_.empty()) Log::Debug(kTag, "GET {} failed: {}", request.url_, request.error_);
    Queue(request);
}

// Ends a transfer that curl still considers running. As in Finish, the status is fetched before
// Detach, so a stall in the middle of a body still shows the status received.
void HttpClient::Fail(HttpRequest& request, std::string error) {
    if (request.easy_) {
        long status = 0;
        curl_->easy_getinfo(request.easy_, CURLINFO_RESPONSE_CODE, &status);
        request.status_ = static_cast<int>(status);
    }
    Detach(request);
    request.done_ = true;
    request.error_ = std::move(error);
    Log::Debug(kTag, "GET {} failed: {}", request.url_, request.error_);
    Queue(request);
}

// curl's own low-speed check averages over several seconds, so a transfer that stalls after some
// data would run on for seconds past its limit; the time of the last byte is exact.
void HttpClient::FailStalled() {
    const TimePoint now = Now();
    // Victims are collected first because Fail erases from active_, which would invalidate the
    // loop over it. It also keeps stalled requests out of the rate check below.
    std::vector<HttpRequest*> stalled;
    for (HttpRequest* request : active_)
        if (now - request->lastActivity_ > request->options_.stallTimeout) stalled.push_back(request);
    for (HttpRequest* request : stalled) {
        double seconds = std::chrono::duration<double>(request->options_.stallTimeout).count();
        Fail(*request, fmt::format("no data received for {:g} s", seconds));
    }
    std::vector<HttpRequest*> slow;
    for (HttpRequest* request : active_) {
        const HttpOptions& o = request->options_;
        const auto elapsed = now - request->startedAt_;
        // A minimum of zero turns the rate check off, and rateGrace spares young transfers. With a
        // minimum of 1000, a transfer 20 seconds old needs 20000 bytes; 19999 fails it.
        if (o.minAverageBytesPerSecond == 0 || elapsed < o.rateGrace) continue;
        const double seconds = std::chrono::duration<double>(elapsed).count();
        if (static_cast<double>(request->receivedBytes_) < seconds * static_cast<double>(o.minAverageBytesPerSecond))
            slow.push_back(request);
    }
    for (HttpRequest* request : slow) {
        const double seconds = std::chrono::duration<double>(now - request->startedAt_).count();
        Fail(*request, fmt::format("too slow: {} bytes in {:.1f} s, less than {} bytes a second",
                                   request->receivedBytes_, seconds, request->options_.minAverageBytesPerSecond));
    }
}

void HttpClient::Poll() {
    if (polling_) return;  // a completion callback called Poll again
    polling_ = true;
    StartWaiting();
    if (multi_ && !active_.empty()) {
        int running = 0;
        CURLMcode rc = curl_->multi_perform(multi_, &running);
        if (rc != CURLM_OK) Log::Error(kTag, "curl_multi_perform: {}", curl_->multi_strerror(rc));
        int left = 0;
        while (CURLMsg* message = curl_->multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            // Handle and result are copied out before Finish, because removing the handle from the
            // multi handle invalidates the message.
            CURL* easy = message->easy_handle;
            CURLcode result = message->data.result;
            HttpRequest* request = nullptr;
            curl_->easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&request));
            if (request) Finish(*request, result);
        }
        // Runs after multi_perform so that data which arrived during a long frame is counted
        // before silence is judged.
        FailStalled();
    }

    std::vector<Delivery> ready;
    // Callbacks and tasks may queue more work; it lands in the emptied finished_ and waits for the
    // next Poll, so this loop always ends.
    ready.swap(finished_);
    std::stable_sort(ready.begin(), ready.end(),
                     [](const auto& a, const auto& b) { return a.sequence < b.sequence; });
    for (Delivery& delivery : ready) {
        if (delivery.task) {
            delivery.task();
            continue;
        }
        std::shared_ptr<HttpRequest> request = delivery.request.lock();  // released requests are skipped
        if (!request) continue;
        // Cleared even when there is no callback yet, so that a later OnComplete can queue the
        // request again.
        request->queued_ = false;
        if (request->cancelled_ || request->delivered_ || !request->callback_) continue;
        request->delivered_ = true;
        // The callback is moved out before the call: it may cancel the request, which clears
        // callback_, and must not destroy the function being run. Whatever it captured is released
        // afterwards.
        HttpRequest::Completion callback = std::move(request->callback_);
        request->callback_ = nullptr;
        callback(*request);
    }
    polling_ = false;
}

void HttpClient::Post(std::function<void()> task) {
    if (task) finished_.push_back({nextSequence_++, {}, std::move(task)});
}

// Running and waiting requests count with or without a callback, finished ones only if a callback
// is still due. Two active, one waiting and one finished without a listener give 3.
std::size_t HttpClient::PendingCount() const {
    std::size_t waiting = 0;
    for (const Delivery& delivery : finished_) {
        if (delivery.task) {
            ++waiting;
        } else if (auto request = delivery.request.lock();
                   request && !request->cancelled_ && request->callback_) {
            ++waiting;
        }
    }
    return active_.size() + waiting_.size() + waiting;
}

void HttpClient::Shutdown() {
    shutDown_ = true;
    for (HttpRequest* request : waiting_) {
        request->done_ = true;
        request->error_ = "HTTP client shut down";
    }
    waiting_.clear();
    // Detach removes the request from active_, which is what shortens this loop.
    while (!active_.empty()) {
        HttpRequest* request = active_.back();
        Detach(*request);
        request->done_ = true;
        request->error_ = "HTTP client shut down";
    }
    finished_.clear();
    // Comes last, once no easy handle is attached. Clearing multi_ makes the second call from the
    // destructor harmless.
    if (multi_) curl_->multi_cleanup(multi_);
    multi_ = nullptr;
}

}  // namespace qv
