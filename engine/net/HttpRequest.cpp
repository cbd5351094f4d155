// HttpRequest: cancellation, release and the completion callback.
#include "engine/net/HttpRequest.h"

#include "engine/net/HttpClient.h"

namespace qv {

HttpRequest::HttpRequest(std::weak_ptr<HttpClient*> client, std::string url, HttpOptions options,
                         std::uint64_t sequence)
    : client_(std::move(client)), url_(std::move(url)), options_(std::move(options)), sequence_(sequence) {}

HttpRequest::~HttpRequest() {
    if (HttpClient* owner = client()) owner->Detach(*this);  // running, or waiting to start
}

HttpClient* HttpRequest::client() const {
    auto owner = client_.lock();
    return owner ? *owner : nullptr;
}

void HttpRequest::Cancel() {
    if (cancelled_) return;
    cancelled_ = true;
    callback_ = nullptr;
    if (done_) return;
    if (HttpClient* owner = client()) owner->Detach(*this);
    done_ = true;
    error_ = "cancelled";
}

HttpRequest& HttpRequest::OnComplete(Completion callback) {
    if (cancelled_ || delivered_) return *this;
    callback_ = std::move(callback);
    // A request that finished before anyone listened is delivered at the next Poll.
    if (done_ && !queued_ && callback_) {
        if (HttpClient* owner = client()) owner->Queue(*this);
    }
    return *this;
}

}  // namespace qv
